<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Ribbex</name>
    <message>
        <source>KeilHex386 file parser</source>
        <translation>KeilHex386 文件解析器</translation>
    </message>
    <message>
        <source>Data bit width</source>
        <translation>数据位宽</translation>
    </message>
    <message>
        <source>8-bits</source>
        <translation>8 位</translation>
    </message>
    <message>
        <source>16-bits</source>
        <translation>16 位</translation>
    </message>
    <message>
        <source>32-bit</source>
        <translation>32 位</translation>
    </message>
    <message>
        <source>Endian Settings</source>
        <translation>字节序设置</translation>
    </message>
    <message>
        <source>Big</source>
        <translation>大端</translation>
    </message>
    <message>
        <source>Little</source>
        <translation>小端</translation>
    </message>
    <message>
        <source>file extension</source>
        <translation>文件扩展名</translation>
    </message>
    <message>
        <source>Generate data for FPGA simulation</source>
        <translation>生成用于 FPGA 仿真的数据</translation>
    </message>
    <message>
        <source>Generate data text in the specified format</source>
        <translation>生成指定格式的数据文本</translation>
    </message>
    <message>
        <source>separate with &quot;,&quot;</source>
        <translation>以“,”分隔</translation>
    </message>
    <message>
        <source>separate with space</source>
        <translation>以空格分隔</translation>
    </message>
    <message>
        <source>Prefixed with &quot;0x&quot;</source>
        <translation>添加“0x”前缀</translation>
    </message>
    <message>
        <source>Merge into an array</source>
        <translation>合并为数组</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>加载</translation>
    </message>
    <message>
        <source>Parse the file</source>
        <translation>解析文件</translation>
    </message>
    <message>
        <source>Clear message</source>
        <translation>清除消息</translation>
    </message>
    <message>
        <source>Help(&amp;H)</source>
        <translation>帮助(&amp;H)</translation>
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
        <translation>关于本软件(&amp;S)</translation>
    </message>
</context>
</TS>
