#pragma once

namespace classlib {
class ErrorClass;
class INIClass;
}  // namespace classlib

// The suite's administration library JORVA.

namespace jorva {

void Init(classlib::ErrorClass& errors, classlib::INIClass& ini);
void Kill();

// Module procedures, each started on a thread of its own; each runs its window until it is closed.
// Jorva:BrwVSV, the users' general variables.
void BrwVSV();
// Jorva:BrwARH, the installation of files.
void BrwARH();
// Jorva:brwBAT, the items the users define.
void brwBAT();
// Adm070, the companies a user may enter.
void Adm070();
// Adm010, the administration of security.
void Adm010();

}  // namespace jorva
