#include "usetting/UsrSetting.h"

#include "platform/Files.h"
#include "platform/Text.h"
#include "support/Testing.h"

#include <QDir>
#include <QSignalSpy>

using namespace support;
using Form = UsrSetting::Form;

namespace {

const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

void store(const QByteArray &content)
{
    writeFile(UsrSetting::usrSettingFile(), content);
}

QByteArray stored()
{
    return readFile(UsrSetting::usrSettingFile());
}

} // namespace

TEST(UsrSetting, TheFirstRunCreatesTheFileAndTheNextReadsIt)
{
    UsrSetting first(Form::Full);
    EXPECT_TRUE(first.changeLanguage("zh_cn"));
    EXPECT_TRUE(first.changeSerialPort("COM3 \"串口\" <&>", "115200"));
    EXPECT_EQ(readFile(QDir::homePath() + "/AppData/VQ/VQ Config/usrSetting.xml"),
              declaration + R"(<Setting>
 <Serilo>
  <devName name=""/>
  <serialPort baudrate="115200" comName="COM3 &quot;串口&quot; &lt;&amp;&gt;"/>
 </Serilo>
 <Language name="zh_cn"/>
</Setting>
)");
    EXPECT_TRUE(first.changeDevName("VQ32"));

    const UsrSetting next(Form::Full);
    EXPECT_EQ(next.language(), "zh_cn");
    EXPECT_EQ(next.devName(), "VQ32");
    EXPECT_EQ(next.comName(), "COM3 \"串口\" <&>");
    EXPECT_EQ(next.baudrate(), "115200");
}

TEST(UsrSetting, CompletesAFileAndKeepsWhatItDoesNotKnow)
{
    store("<R><!-- mine --><a x='1'> text <Language name='fr'/></a><Language name='de'/>"
          "<devName name='stray'/><Serilo><serialPort/></Serilo></R>");
    UsrSetting setting(Form::Full);
    EXPECT_EQ(setting.language(), "fr");
    EXPECT_EQ(setting.devName(), "");
    EXPECT_TRUE(setting.changeLanguage());
    EXPECT_EQ(stored(), declaration + R"(<R>
 <!-- mine -->
 <a x="1">
  text
  <Language name="en"/>
 </a>
 <Language name="de"/>
 <devName name="stray"/>
 <Serilo>
  <serialPort comName="" baudrate=""/>
  <devName name=""/>
 </Serilo>
</R>
)");
}

TEST(UsrSetting, TheReducedFormWritesTheLanguageOnly)
{
    store("no XML");
    UsrSetting setting(Form::Reduced);
    EXPECT_EQ(stored(), "no XML");
    EXPECT_TRUE(setting.changeLanguage());
    EXPECT_EQ(stored(), declaration + "<Setting>\n <Language name=\"en\"/>\n</Setting>\n");
}

TEST(UsrSetting, OnlyTheFullFormFallsBackOnTheInstallFoldersFile)
{
    writeFile("vq_config/config/setting.xml", "<R><Language name='zh_cn'/></R>");
    ASSERT_TRUE(platform::createFolder("a/b") && QDir::setCurrent("a/b"));
    EXPECT_EQ(UsrSetting(Form::Reduced).language(), "");
    EXPECT_EQ(UsrSetting(Form::Full).language(), "zh_cn");
    EXPECT_FALSE(platform::exists(UsrSetting::usrSettingFile()));
}

TEST(UsrSetting, AFailedSaveKeepsTheOldFileAndTheNewValue)
{
    UsrSetting setting(Form::Full);
    const QByteArray before = stored();
    const QSignalSpy errors(&setting, &UsrSetting::err_out);
    {
        const FullDisk disk(20);
        EXPECT_FALSE(setting.changeDevName("VQ32"));
    }
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(setting.saveSetting());
    EXPECT_EQ(UsrSetting(Form::Full).devName(), "VQ32");
}

TEST(UsrSetting, AFileThatCouldNotBeReadIsNotOverwritten)
{
    store("<R>\xD6\xD0</R>");
    EXPECT_FALSE(UsrSetting(Form::Full).changeLanguage());
    EXPECT_EQ(stored(), "<R>\xD6\xD0</R>");
}

TEST(UsrSetting, AFileWithFaultsKeepsWhatCanBeReadAndIsWrittenBackAsUtf8)
{
    store("<Setting><Language name='zh_cn'/><note>a < b</note>"
          "<Serilo><devName name='VQ32'/><serialPort baudrate='115200' comName='COM3'>"
          "</Serilo></Setting>");
    {
        UsrSetting setting(Form::Full);
        EXPECT_EQ(setting.language(), "zh_cn");
        EXPECT_EQ(setting.devName(), "VQ32");
        EXPECT_EQ(setting.comName(), "COM3");
        EXPECT_EQ(setting.baudrate(), "115200");
        EXPECT_TRUE(setting.changeLanguage("en"));
    }
    EXPECT_EQ(stored(), declaration + R"(<Setting>
 <Language name="en"/>
 <note>
  a &lt; b
 </note>
 <Serilo>
  <devName name="VQ32"/>
  <serialPort baudrate="115200" comName="COM3"/>
 </Serilo>
</Setting>
)");

    // Markup that lacks its end takes nothing that follows it, also when the end of another comes
    // later; what Serilo writes back at its start keeps it all.
    const QByteArray group = "<Language name='zh_cn'/><Serilo><devName name='VQ32'/>"
                             "<serialPort baudrate='115200' comName='COM3'/></Serilo>";
    for (const QByteArray &damaged : {
             "<Setting><!ELEMENT x " + group + "</Setting>",
             "<Setting><? stray\n" + group + "</Setting><?pi x?>",
             "<Setting><?-- x -->" + group + "<?pi x?></Setting>",
             "<?xml version=\"1.0\" encoding=\"utf-8\">\n<Setting>" + group + "</Setting><?pi x?>",
             "<?xml version=\"1.0\" encoding=\"utf-8\">\n<Setting>" + group
                 + "</Setting><?pi x?><Other/>",
             "<Setting><!-- old " + group + "<!-- new --></Setting>",
             // A quoted value that lacks its end runs on to a later quote.
             "<!DOCTYPE Setting SYSTEM \"setting.dtd\n<Setting>" + group + "</Setting>\"><Other/>",
             "<?xml version=\"1.0\" encoding=\"utf-8\n<Setting>" + group + "</Setting>\"?><Other/>",
             "<Setting><note text=\"" + group + "\"/></Setting>",
         }) {
        store(damaged);
        // The second reads what the first wrote.
        for (const bool writes : {true, false}) {
            UsrSetting setting(Form::Full);
            EXPECT_EQ(setting.language(), "zh_cn") << damaged.data();
            EXPECT_EQ(setting.devName(), "VQ32") << damaged.data();
            EXPECT_EQ(setting.comName(), "COM3") << damaged.data();
            EXPECT_EQ(setting.baudrate(), "115200") << damaged.data();
            if (writes) {
                EXPECT_TRUE(setting.changeLanguage("zh_cn"));
            }
        }
    }

    // A reference to a lone surrogate is sound XML, but no UTF-8 text can hold it.
    store("<Setting><Serilo><devName name='VQ&#xDC00;32'/></Serilo></Setting>");
    EXPECT_EQ(UsrSetting(Form::Full).devName(), "VQ32");
    EXPECT_TRUE(platform::decode(stored(), platform::utf8));
    EXPECT_TRUE(UsrSetting(Form::Full).changeDevName("VQ32"));
}

TEST(UsrSetting, AWellFormedFileIsReadAsItStandsWhateverItsMarkupHolds)
{
    // Each holds another group where no element can be, before the one that counts.
    const QByteArray decoy = "<Language name='zh_cn'/><Serilo><devName name='other'/></Serilo>";
    const QByteArray group = "<Language name='en'/><Serilo><devName name='VQ32'/>"
                             "<serialPort baudrate='115200' comName='COM3'/></Serilo>";
    for (const QByteArray &sound : {
             "<?note " + decoy + "?><Setting>" + group + "</Setting>",
             "<Setting><?note " + decoy + "?>" + group + "</Setting>",
             "<Setting><note><![CDATA[<![CDATA[" + decoy + "]]></note>" + group + "</Setting>",
             "<!DOCTYPE Setting SYSTEM \"setting>v1.dtd\" [<!ENTITY old \"" + decoy
                 + "\">]><Setting>" + group + "</Setting>",
             "<!DOCTYPE Setting [<!ENTITY group \"" + group + "\">]><Setting><?note " + decoy
                 + "?>&group;</Setting>",
         }) {
        store(sound);
        for (const bool writes : {true, false}) {
            UsrSetting setting(Form::Full);
            EXPECT_EQ(setting.language(), "en") << sound.data();
            EXPECT_EQ(setting.devName(), "VQ32") << sound.data();
            EXPECT_EQ(setting.comName(), "COM3") << sound.data();
            if (writes) {
                EXPECT_TRUE(setting.changeLanguage("en"));
                EXPECT_TRUE(stored().contains(decoy)) << stored().data();
            }
        }
    }
}

TEST(UsrSetting, NoNestingMakesASaveFailOrTheFileGrowOutOfBounds)
{
    constexpr int levels = 47'000;
    store("<Setting><Language name='zh_cn'/>" + QByteArray("<e n='1'>").repeated(levels));
    EXPECT_EQ(UsrSetting(Form::Full).language(), "zh_cn");
    const QByteArray written = stored();
    EXPECT_EQ(written.count("<e n=\"1\""), levels);
    EXPECT_TRUE(written.contains("<Serilo>"));
    EXPECT_LT(written.size(), levels * (256 + 16));
    EXPECT_TRUE(UsrSetting(Form::Full).changeLanguage("en"));

    // Even at the deepest level that is read, these would pass what a save writes.
    const QByteArray huge =
        "<Setting><Language name='zh_cn'/>" + QByteArray("<e>").repeated(270'000);
    store(huge);
    UsrSetting setting(Form::Full);
    EXPECT_EQ(setting.language(), "zh_cn");
    const QSignalSpy errors(&setting, &UsrSetting::err_out);
    EXPECT_FALSE(setting.changeLanguage("en"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0][0].toString().contains("bytes"));
    EXPECT_EQ(stored(), huge);
}

TEST(UsrSetting, NoDocumentTypeMakesTheReadOrTheSaveOutgrowTheFile)
{
    const QByteArray language = "<Setting><Language name='zh_cn'/>";
    for (const QByteArray &content : {
             "<!DOCTYPE Setting [<!ENTITY e '" + QByteArray(4000, 'x') + "'>]>" + language + "<e>"
                 + QByteArray("&e;").repeated(25'000) + "</e></Setting>",
             "<!DOCTYPE Setting [<!ATTLIST e d CDATA '" + QByteArray(1'000'000, 'x') + "'>]>"
                 + language + QByteArray("<e/>").repeated(200) + "</Setting>",
         }) {
        store(content);
        const PeakMemory peak;
        UsrSetting setting(Form::Full);
        EXPECT_EQ(setting.language(), "zh_cn");
        EXPECT_TRUE(setting.changeLanguage("en"));
        if (PeakMemory::isTheProgramsOwn) {
            EXPECT_LT(peak.growth(), 64 * content.size() + (32 << 20));
        }
        EXPECT_LT(stored().size(), 3 * content.size() + 4096);
    }
}
