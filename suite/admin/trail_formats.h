#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "suite/kev55/store/trail.h"

namespace admin {

// The names of the trail's fields, in the order the audit command prints them.
inline constexpr std::array<std::string_view, 8> kTrailFields = {
    "at", "event", "user", "company", "application", "host", "account", "detail"};

// Each entry's fields in that order, as the store holds them (Windows-1252).
std::array<std::string, 8> TrailFields(const kev55::AuditEntry& entry);

// The trail's entries as the audit command prints them in its formats other than text, each field's
// text converted from the store's Windows-1252 to UTF-8:
//   csv:  RFC 4180, a header row and one record per entry, lines ended by CR LF, a field that
//         holds a comma, a quote or a line end quoted with its quotes doubled;
//   json: one array of objects with those keys, strings escaped as JSON with control characters
//         as \u00XX.
std::string TrailAsCsv(const std::vector<kev55::AuditEntry>& entries);
std::string TrailAsJson(const std::vector<kev55::AuditEntry>& entries);

}  // namespace admin
