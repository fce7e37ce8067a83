#pragma once
// Ties the report engine to the core: the PDF file is chosen as every other
// PDF of the program, and a print that meets a lock of the archive shows the
// busy notice while it waits for the other computer.

namespace core {

void CollegaServiziStampa();

}  // namespace core
