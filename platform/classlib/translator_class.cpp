/*
 * Keeps the catalogue behind one mutex that each operation locks for its whole length. Lookups
 * return a copy of the text, so a result stays valid when another thread replaces or clears the
 * entry.
 */
#include "platform/classlib/translator_class.h"

namespace classlib {

void TranslatorClass::Init() {
  std::lock_guard lock(mutex_);
  catalogue_.clear();
}

void TranslatorClass::Kill() {
  std::lock_guard lock(mutex_);
  catalogue_.clear();
}

void TranslatorClass::AddTranslation(std::string_view from, std::string_view to) {
  std::lock_guard lock(mutex_);
  catalogue_.insert_or_assign(std::string(from), std::string(to));
}

std::string TranslatorClass::TranslateString(std::string_view text) const {
  std::lock_guard lock(mutex_);
  const auto found = catalogue_.find(text);
  return std::string(found == catalogue_.end() ? text : std::string_view(found->second));
}

}  // namespace classlib
