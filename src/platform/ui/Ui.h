#pragma once
// The window toolkit layer in one include.
#include "platform/ui/Clock.h"
#include "platform/ui/Chart.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Runtime.h"
#include "platform/ui/Vb.h"
