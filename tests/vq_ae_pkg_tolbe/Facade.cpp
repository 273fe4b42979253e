// Compiles only while the facade header offers each of the library's names.

#include "vq_ae_pkg_tolbe/vq_ae_pkg_tolbe.h"

namespace offered {

namespace cbytrel = ::cbytrel;
namespace hex386v = ::hex386v;
namespace VRegExp = ::VRegExp;
namespace vmodbus = ::vmodbus;
namespace TimeFun = ::TimeFun;
namespace JLinkCoreStr = ::JLinkCoreStr;
namespace MccFielsType = ::MccFielsType;

using ::calcExpression;
using ::ElfParser;
using ::FlashDatas;
using ::FunsForMcu;
using ::getParsedInstructionList;
using ::MccBoolField;
using ::MccBoolList;
using ::MccBoolListItem;
using ::MccBoolValueItem;
using ::MccField;
using ::MccFieldsTypeDict;
using ::MccLongKeyField;
using ::MccValueField;
using ::MccValueList;
using ::MccValueListItem;
using ::McuDes;
using ::OptDataItem;
using ::OptField;
using ::OptFieldBool;
using ::OptFieldDatas;
using ::OptFieldSingleValue;
using ::OptFieldValue;
using ::OptFieldWithValueList;
using ::OptFieldWRPs;
using ::OptWrpItem;
using ::Tbox;
using ::TLabel;
using ::UartPortSelDialog;
using ::UCheckBoxMsg;
using ::UDataBrowser;
using ::UInfo;
using ::ULineEdit;
using ::ULineEditDouble;
using ::UTextShow;
using ::VC8246B;
using ::VisaDialog;
using ::VqUsrOpt;

} // namespace offered
