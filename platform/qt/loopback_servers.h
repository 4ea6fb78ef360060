#pragma once

namespace qtdisplay {

// From now on every socket this process binds to "any address" is bound to the loopback address
// instead, so that only this machine can reach a server listening there. Qt's VNC platform listens
// on every interface and takes no address to listen on: this keeps it on loopback. The program's
// executable must export bind() for it to take effect (LINKER:--export-dynamic-symbol=bind).
void KeepServersOnLoopback();

}  // namespace qtdisplay
