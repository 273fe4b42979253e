<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Serilo</name>
    <message>
        <source>Target</source>
        <translation>目标型号</translation>
    </message>
    <message>
        <source>COM</source>
        <translation>串口</translation>
    </message>
    <message>
        <source>0-Reset: RTS=H, Enter bootloader: DTR=H(recommend)</source>
        <translation>0-复位：RTS=H，进入 Bootloader：DTR=H（推荐）</translation>
    </message>
    <message>
        <source>1-Reset: RTS=H, Enter bootloader: DTR=L</source>
        <translation>1-复位：RTS=H，进入 Bootloader：DTR=L</translation>
    </message>
    <message>
        <source>2-Reset: RTS=L, Enter bootloader: DTR=H</source>
        <translation>2-复位：RTS=L，进入 Bootloader：DTR=H</translation>
    </message>
    <message>
        <source>3-Reset: RTS=L, Enter bootloader: DTR=L</source>
        <translation>3-复位：RTS=L，进入 Bootloader：DTR=L</translation>
    </message>
    <message>
        <source>4-Reset: DTR=H, Enter bootloader: RTS=H</source>
        <translation>4-复位：DTR=H，进入 Bootloader：RTS=H</translation>
    </message>
    <message>
        <source>5-Reset: DTR=H, Enter bootloader: RTS=L</source>
        <translation>5-复位：DTR=H，进入 Bootloader：RTS=L</translation>
    </message>
    <message>
        <source>6-Reset: DTR=L, Enter bootloader: RTS=H</source>
        <translation>6-复位：DTR=L，进入 Bootloader：RTS=H</translation>
    </message>
    <message>
        <source>7-Reset: DTR=L, Enter bootloader: RTS=L</source>
        <translation>7-复位：DTR=L，进入 Bootloader：RTS=L</translation>
    </message>
    <message>
        <source>8-Reset: RTS=H, DTR not used</source>
        <translation>8-复位：RTS=H，不使用 DTR</translation>
    </message>
    <message>
        <source>9-Reset: RTS=L, DTR not used</source>
        <translation>9-复位：RTS=L，不使用 DTR</translation>
    </message>
    <message>
        <source>10-Reset: DTR=H, RTS not used</source>
        <translation>10-复位：DTR=H，不使用 RTS</translation>
    </message>
    <message>
        <source>11-Reset: DTR=L, RTS not used</source>
        <translation>11-复位：DTR=L，不使用 RTS</translation>
    </message>
    <message>
        <source>12-DTR and RTS are not used</source>
        <translation>12-不使用 DTR 和 RTS</translation>
    </message>
    <message>
        <source>Click to open/close the selected port.</source>
        <translation>点击打开或关闭所选串口。</translation>
    </message>
    <message>
        <source>Open(&amp;O)</source>
        <translation>打开(&amp;O)</translation>
    </message>
    <message>
        <source>Update user option</source>
        <translation>更新用户选项</translation>
    </message>
    <message>
        <source>only read and write protection</source>
        <translation>仅读保护和写保护</translation>
    </message>
    <message>
        <source>Erase before programming</source>
        <translation>编程前擦除</translation>
    </message>
    <message>
        <source>Erase by sector(/page)</source>
        <translation>按扇区（页）擦除</translation>
    </message>
    <message>
        <source>Click to connect target device</source>
        <translation>点击连接目标器件</translation>
    </message>
    <message>
        <source>Connect(&amp;C)</source>
        <translation>连接(&amp;C)</translation>
    </message>
    <message>
        <source>Read datas from FLASH</source>
        <translation>从 FLASH 读取数据</translation>
    </message>
    <message>
        <source>Read(&amp;R)</source>
        <translation>读取(&amp;R)</translation>
    </message>
    <message>
        <source>Program FLASH</source>
        <translation>对 FLASH 编程</translation>
    </message>
    <message>
        <source>Program(&amp;D)</source>
        <translation>编程(&amp;D)</translation>
    </message>
    <message>
        <source>Erase chip</source>
        <translation>全片擦除</translation>
    </message>
    <message>
        <source>Erase(&amp;B)</source>
        <translation>擦除(&amp;B)</translation>
    </message>
    <message>
        <source>Remove RDP</source>
        <translation>解除读保护</translation>
    </message>
    <message>
        <source>Edit firmware(&amp;E)</source>
        <translation>编辑固件(&amp;E)</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>跳转</translation>
    </message>
    <message>
        <source>Clear firmware</source>
        <translation>清空固件</translation>
    </message>
    <message>
        <source>Addr</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Start address must be a multiple of 4.</source>
        <translation>起始地址必须是 4 的倍数。</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Flash Data</source>
        <translation>Flash 数据</translation>
    </message>
    <message>
        <source>Option Bytes</source>
        <translation>选项字节</translation>
    </message>
    <message>
        <source>File(&amp;F)</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>Language(&amp;C)</source>
        <translation>语言(&amp;C)</translation>
    </message>
    <message>
        <source>History Firmware(&amp;H)</source>
        <translation>历史固件(&amp;H)</translation>
    </message>
    <message>
        <source>Edit(&amp;K)</source>
        <translation>编辑(&amp;K)</translation>
    </message>
    <message>
        <source>Operations(&amp;P)</source>
        <translation>操作(&amp;P)</translation>
    </message>
    <message>
        <source>Help(&amp;H)</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>Chinese(&amp;Z)</source>
        <translation>中文(&amp;Z)</translation>
    </message>
    <message>
        <source>English(&amp;E)</source>
        <translation>English(&amp;E)</translation>
    </message>
    <message>
        <source>Clear history(&amp;I)</source>
        <translation>清空历史(&amp;I)</translation>
    </message>
    <message>
        <source>Load firmware(&amp;L)</source>
        <translation>加载固件(&amp;L)</translation>
    </message>
    <message>
        <source>Save as(&amp;S)</source>
        <translation>另存为(&amp;S)</translation>
    </message>
    <message>
        <source>Exit(&amp;E)</source>
        <translation>退出(&amp;E)</translation>
    </message>
    <message>
        <source>Set all WRP bits(&amp;S)</source>
        <translation>选中全部写保护位(&amp;S)</translation>
    </message>
    <message>
        <source>Clear all WRP bits(&amp;C)</source>
        <translation>清除全部写保护位(&amp;C)</translation>
    </message>
    <message>
        <source>Serilo Read(&amp;R)</source>
        <translation>Serilo 读取(&amp;R)</translation>
    </message>
    <message>
        <source>Serilo Program(&amp;P)</source>
        <translation>Serilo 编程(&amp;P)</translation>
    </message>
    <message>
        <source>Serilo Erase Chip(&amp;E)</source>
        <translation>Serilo 全片擦除(&amp;E)</translation>
    </message>
    <message>
        <source>Serilo Erase Sectors(/Pages)(&amp;T)</source>
        <translation>Serilo 擦除扇区（页）(&amp;T)</translation>
    </message>
    <message>
        <source>Serilo Erase BANK1(&amp;B)</source>
        <translation>Serilo 擦除 BANK1(&amp;B)</translation>
    </message>
    <message>
        <source>Serilo Erase BANK2(&amp;C)</source>
        <translation>Serilo 擦除 BANK2(&amp;C)</translation>
    </message>
    <message>
        <source>Serilo Remove RDP(&amp;D)</source>
        <translation>Serilo 解除读保护(&amp;D)</translation>
    </message>
    <message>
        <source>Serilo Add RDP(&amp;A)</source>
        <translation>Serilo 添加读保护(&amp;A)</translation>
    </message>
    <message>
        <source>Serilo Add Write Protection(&amp;W)</source>
        <translation>Serilo 添加写保护(&amp;W)</translation>
    </message>
    <message>
        <source>Remove all write protections(&amp;R)</source>
        <translation>解除全部写保护(&amp;R)</translation>
    </message>
    <message>
        <source>Serilo Go(&amp;G)</source>
        <translation>Serilo 跳转执行(&amp;G)</translation>
    </message>
    <message>
        <source>Serilo Get Version and Read Protection Status(&amp;V)</source>
        <translation>Serilo 获取版本和读保护状态(&amp;V)</translation>
    </message>
    <message>
        <source>Serilo Get Dev ID(&amp;M)</source>
        <translation>Serilo 获取器件 ID(&amp;M)</translation>
    </message>
    <message>
        <source>Serilo Get Dev ID2(&amp;N)</source>
        <translation>Serilo 获取器件 ID2(&amp;N)</translation>
    </message>
    <message>
        <source>About Qt(&amp;A)</source>
        <translation>关于 Qt(&amp;A)</translation>
    </message>
    <message>
        <source>Licence(&amp;L)</source>
        <translation>许可证(&amp;L)</translation>
    </message>
    <message>
        <source>Update history(&amp;H)</source>
        <translation>更新历史(&amp;H)</translation>
    </message>
    <message>
        <source>User manual(&amp;D)</source>
        <translation>用户手册(&amp;D)</translation>
    </message>
    <message>
        <source>About software(&amp;S)</source>
        <translation>关于软件(&amp;S)</translation>
    </message>
</context>
</TS>
