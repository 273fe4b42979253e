#pragma once

// The whole library behind one include. Code that needs a single component includes that one.

#include "vq_ae_pkg_tolbe/ElfParse/ElfParser.h"
#include "vq_ae_pkg_tolbe/MessageShow/TLabel.h"
#include "vq_ae_pkg_tolbe/RegExp/VRegExp.h"
#include "vq_ae_pkg_tolbe/TimeFun/TimeFun.h"
#include "vq_ae_pkg_tolbe/VModBus/vmodbus.h"
#include "vq_ae_pkg_tolbe/Victor8246B/VC8246B.h"
#include "vq_ae_pkg_tolbe/VisaDialog/VisaDialog.h"
#include "vq_ae_pkg_tolbe/VqTemperatureBox/Tbox.h"
#include "vq_ae_pkg_tolbe/Vuart/UartPortSelDialog.h"
#include "vq_ae_pkg_tolbe/cbytrel/cbytrel.h"
#include "vq_ae_pkg_tolbe/cbytrel/hex386v.h"
#include "vq_ae_pkg_tolbe/uCheckBoxMsg/UCheckBoxMsg.h"
#include "vq_ae_pkg_tolbe/udata_show/UDataBrowser.h"
#include "vq_ae_pkg_tolbe/uinput_dialog/ULineEdit.h"
#include "vq_ae_pkg_tolbe/uinput_dialog/ULineEditDouble.h"
#include "vq_ae_pkg_tolbe/umsg_box/UInfo.h"
#include "vq_ae_pkg_tolbe/utext_show_box/UTextShow.h"
#include "vq_ae_pkg_tolbe/vAutoScript/vAutoScript.h"
#include "vq_ae_pkg_tolbe/vMathExpressionParser/vMathExpressionParser.h"
#include "vq_ae_pkg_tolbe/vq32_inf/FlashDatas.h"
#include "vq_ae_pkg_tolbe/vq32_inf/FunsForMcu.h"
#include "vq_ae_pkg_tolbe/vq32_inf/OptField.h"
#include "vq_ae_pkg_tolbe/vq32_inf/VqUsrOpt.h"

namespace vq_ae_pkg_tolbe {

/// The first call of every program. It binds the program to bytrel, so that the system's loader
/// refuses to start it without that library even when it has no other use for it.
void initialise();

} // namespace vq_ae_pkg_tolbe
