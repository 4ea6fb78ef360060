#pragma once

#include <cstdint>
#include <string_view>

namespace tobri {

// Names the window's procedure in PROCESO and asks the security library whether the logged-in user
// may run it. A refused check leaves PROCESO naming the procedure.
bool ProcedureCheck(std::string_view procedure);

// The byte sum of the four rights that the last login or procedure check left, modulo 256.
std::uint8_t RightsSum();

}  // namespace tobri
