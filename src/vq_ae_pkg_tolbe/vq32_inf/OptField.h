#pragma once

#include "vq_ae_pkg_tolbe/vq32_inf/OptFields.h"

/// A fixed set of option fields, for hosts that do not take theirs from a description file.
class OptField : public QObject
{
public:
    void deInit()
    {
        for (OptFieldBase *field : std::initializer_list<OptFieldBase *>{&OPT_RDP,
                                                                         &OPT_WDG_SW,
                                                                         &OPT_IWDG_SW,
                                                                         &OPT_IWDG_INI_KEY,
                                                                         &OPT_IWDG_RL_IV,
                                                                         &OPT_nBoot0,
                                                                         &OPT_nBoot1,
                                                                         &OPT_BOOT_SEL,
                                                                         &OPT_BOOT_PIN_SEL,
                                                                         &OPT_nBOOT_BIT_SEL,
                                                                         &OPT_ISP_AWRP,
                                                                         &OPT_VDD_MONITOR,
                                                                         &OPT_ENCRY_CTL,
                                                                         &OPT_DECRY_CTL,
                                                                         &OPT_UKEYH32,
                                                                         &OPT_UKEYL32,
                                                                         &OPT_nRST_STOP,
                                                                         &OPT_nRST_STDBY,
                                                                         &OPT_LSI_LP_CTL,
                                                                         &OPT_IWDGCLK_LP_CTL,
                                                                         &OPT_DBG_CLK_CTL,
                                                                         &OPT_BOR_LEVEL,
                                                                         &OPT_BOR_CFG_KEY,
                                                                         &NRST_IOEN,
                                                                         &WRPs,
                                                                         &Datas})
            field->deInit();
    }

    OptFieldWithValueList OPT_RDP;
    OptFieldBool OPT_WDG_SW;
    OptFieldBool OPT_IWDG_SW;
    OptFieldBool OPT_IWDG_INI_KEY;
    OptFieldSingleValue OPT_IWDG_RL_IV;
    OptFieldBool OPT_nBoot0;
    OptFieldBool OPT_nBoot1;
    OptFieldBool OPT_BOOT_SEL;
    OptFieldBool OPT_BOOT_PIN_SEL;
    OptFieldBool OPT_nBOOT_BIT_SEL;
    OptFieldBool OPT_ISP_AWRP;
    OptFieldBool OPT_VDD_MONITOR;
    OptFieldBool OPT_ENCRY_CTL;
    OptFieldBool OPT_DECRY_CTL;
    OptFieldSingleValue OPT_UKEYH32;
    OptFieldSingleValue OPT_UKEYL32;
    OptFieldBool OPT_nRST_STOP;
    OptFieldBool OPT_nRST_STDBY;
    OptFieldBool OPT_LSI_LP_CTL;
    OptFieldBool OPT_IWDGCLK_LP_CTL;
    OptFieldBool OPT_DBG_CLK_CTL;
    OptFieldWithValueList OPT_BOR_LEVEL;
    OptFieldBool OPT_BOR_CFG_KEY;
    OptFieldBool NRST_IOEN;
    OptFieldWRPs WRPs;
    OptFieldDatas Datas;
};
