#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace classlib {

// Translates the texts of windows through a catalogue of exact texts. The program ships none, so
// every text shows as written unless a translation was added. Any thread may call it.
class TranslatorClass {
 public:
  TranslatorClass() = default;
  virtual ~TranslatorClass() = default;
  TranslatorClass(const TranslatorClass&) = delete;
  TranslatorClass& operator=(const TranslatorClass&) = delete;

  // Both start from an empty catalogue.
  void Init();
  void Kill();

  // A later translation of the same text replaces the earlier one.
  void AddTranslation(std::string_view from, std::string_view to);
  // The translation of exactly this text (bytes and case as they are), or the text unchanged.
  std::string TranslateString(std::string_view text) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string, std::less<>> catalogue_;
};

}  // namespace classlib
