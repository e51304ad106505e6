// The state a report form previews with, as the program holds it now.
#pragma once

#include "reports/printstate.h"

namespace reports {

// The program's working state now, with the employee of the withholding-slip
// preparation window "frmGensenInp".
PrintState currentPrintState();

}  // namespace reports
