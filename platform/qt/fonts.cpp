#include "platform/qt/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qtdisplay {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Among the faces installed, not the names that merely stand for one (hasFamily counts aliases).
bool Installed(const std::string& family) {
  static const std::set<std::string> installed = [] {
    std::set<std::string> names;
    for (const QString& name : QFontDatabase::families()) names.insert(Lower(name.toStdString()));
    return names;
  }();
  return installed.count(Lower(family)) != 0;
}

std::vector<std::string> Candidates(std::string_view face) {
  const std::string lower = Lower(face);
  if (lower == "ms sans serif") return {std::string(face), "Microsoft Sans Serif", "Arial"};
  if (lower == "microsoft sans serif") return {std::string(face), "Arial"};
  return {std::string(face)};
}

// The first candidate installed, or else the last one, which Qt's font matching (fontconfig's on
// Linux) replaces when it draws: no font is loaded to find out.
QString Requested(std::string_view face) {
  static std::map<std::string, QString> requested;
  const std::string key = Lower(face);
  if (auto it = requested.find(key); it != requested.end()) return it->second;
  const std::vector<std::string> candidates = Candidates(face);
  auto installed = std::find_if(candidates.begin(), candidates.end(), Installed);
  const std::string& chosen = installed != candidates.end() ? *installed : candidates.back();
  return requested.emplace(key, QString::fromStdString(chosen)).first->second;
}

}  // namespace

QString FamilyFor(std::string_view face) { return QFontInfo(QFont(Requested(face))).family(); }

QFont FontFor(const rt::FontDefinition& font, const QFont& base) {
  QFont chosen(base);
  if (!font.face.empty()) chosen.setFamilies(QStringList{Requested(font.face)});
  if (font.points > 0) chosen.setPointSize(font.points);
  chosen.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 100, 900)));
  return chosen;
}

}  // namespace qtdisplay
