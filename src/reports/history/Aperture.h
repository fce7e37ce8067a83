#pragma once
// Puts the openers of the booking history and of the planning into the main
// window's menu table (called at start-up).

namespace reports::history {

void RegistraApertureStorico();

}  // namespace reports::history
