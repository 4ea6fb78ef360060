#pragma once

#include <atomic>
#include <cstdint>

#include "platform/classlib/vcr_request.h"
#include "platform/runtime/text/c_string.h"
#include "platform/runtime/text/fixed_text.h"
#include "suite/qx55/shared_text.h"

// The login globals that the suite's programs and libraries share: the security family (kev::), the
// login as the command line gave it and as the login and the security library complete it, and the
// general family (glo::), the copy that the modules read. The frame fills them on thread 1 before
// any other thread exists; the few that later threads write are shared values that are safe to
// write and read at the same time.

namespace kev {

inline rt::CString<31> USUARIO;
inline rt::CString<301> PASSWORD;
inline rt::FixedText<1> PASO;
inline rt::FixedText<4> GRUPO;
inline rt::CString<21> COMPANIA;
inline rt::FixedText<12> APLICACION;
// The procedure on whose behalf the next call into the framework or security library is made.
inline qx55::SharedText<25> PROCESO;
inline rt::CString<256> EMPRESA;
inline rt::FixedText<16> NIT;
inline rt::CString<256> PATH;
inline rt::CString<256> PATHDLL;
// The user's rights on the procedure the login or the last procedure check named.
inline std::atomic<std::uint8_t> A_ADI{0};
inline std::atomic<std::uint8_t> A_MOD{0};
inline std::atomic<std::uint8_t> A_BOR{0};
inline std::atomic<std::uint8_t> A_VERONLY{0};
// Hundredths of a second.
inline std::int32_t TIMER = 0;
inline rt::CString<32> TEXTFRAME;
inline std::uint8_t FONDO = 1;
inline rt::FixedText<60> CNFOPCION;
inline rt::CString<16> OCULTAARBOL;

}  // namespace kev

namespace glo {

inline rt::CString<31> USUARIO;
inline rt::CString<301> PASSWORD;
inline rt::CString<5> GRUPO;
inline rt::CString<21> COMPANIA;
inline rt::CString<13> APLICACION;
inline rt::CString<101> EMPRESA;
inline rt::CString<17> NIT;
inline rt::CString<256> PATH;
inline rt::CString<256> PATHDLL;
// One flag per position, shared with the suite's other components.
inline qx55::SharedText<255> BOTON;

}  // namespace glo

// The request protocol of the class library: every thread has its own.
inline thread_local std::uint8_t GLOBALREQUEST = 0;
inline thread_local std::uint8_t GLOBALRESPONSE = 0;
inline thread_local classlib::VcrRequest VCRREQUEST = 0;
