#include "vq_ae_pkg_tolbe/vq32_inf/OptFields.h"

#include "vq_ae_pkg_tolbe/cbytrel/cbytrel.h"

void OptFieldValue::deInit()
{
    IsDefault = false;
    DesStr.clear();
}

void OptFieldBase::deInit()
{
    IsExist = false;
    ShowName.clear();
    ifComVer = false;
}

void OptFieldWithValueList::deInit()
{
    OptFieldBase::deInit();
    RegvalueIncluded = false;
    SeriloWriteAble = true;
    ValueNumber = 0;
    Values.clear();
}

void OptFieldSingleValue::deInit()
{
    OptFieldBase::deInit();
    RegvalueIncluded = false;
    IsReadAble = true;
    ValueDes.clear();
}

void OptFieldBool::deInit()
{
    OptFieldBase::deInit();
    RegvalueIncluded = false;
    defaultTrue = false;
    ValueTrue.deInit();
    valueFalse.deInit();
}

void OptFieldDatas::deInit()
{
    OptFieldBase::deInit();
    itemNum = 0;
    items.clear();
}

bool OptFieldDatas::appendItem(std::unique_ptr<OptDataItem> item)
{
    if (!item->OptFlashAddrText.contains("0x", Qt::CaseInsensitive) || item->OptFlashBitWidth == 0)
        return false;
    items.push_back(std::move(item));
    return true;
}

void OptFieldWRPs::deInit()
{
    OptFieldBase::deInit();
    RegValueInclude = true;
    DefaultTrue = false;
    WRPsNumber = 0;
    items.clear();
}

bool OptFieldWRPs::appendItem(std::unique_ptr<OptWrpItem> item)
{
    if (item->Name.isEmpty() || !item->OptFlashAddrText.contains("0x")
        || item->OptFlashBitWidth == 0 || !item->SectorAddr.contains("0x", Qt::CaseInsensitive))
        return false;
    items.push_back(std::move(item));
    return true;
}

void OptFieldWRPs::disableValues()
{
    DisableValueInReg = cbytrel::bitwise_invert_spec_wdth(EnableValueInReg, 1).value;
    DisableValueInOptFlash = cbytrel::bitwise_invert_spec_wdth(EnableValueInOptFlash, 1).value;
}
