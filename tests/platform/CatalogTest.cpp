#include "platform/Catalog.h"

#include "support/Testing.h"

#include <QtEndian>

#include <malloc.h>

using namespace platform;
using namespace support;

namespace {

QByteArray compiledCatalog(const QString &endianness)
{
    writeFile("tr.po", R"(
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"
msgid "{} of {}"
msgstr "{1}之{0}"
msgid "Load {}"
msgstr "载入{"
msgid "Wrote {}"
msgstr "写入{:2000000000}"
msgid "{0} and {1}"
msgstr "{0}与"
msgid "{} at {}"
msgstr "{1}处{}"
msgid "Say {{{}}}"
msgstr "说{{{0}}}"
)");
    runTool("msgfmt", {"--endianness=" + endianness, "-o", "tr.mo", "tr.po"});
    return readFile("tr.mo");
}

} // namespace

TEST(Catalog, TranslatesInEitherByteOrderAndFallsBackOnEnglish)
{
    for (const char *endianness : {"little", "big"}) {
        compiledCatalog(endianness);
        installCatalog("tr.mo");
        EXPECT_EQ(translated("{} of {}", 1, QString("{}")), "{}之1");
        EXPECT_EQ(translated("Load {}", "a"), "Load a");
        EXPECT_EQ(translated("Wrote {}", "a"), "Wrote a");
        EXPECT_EQ(translated("{0} and {1}", 1, 2), "1 and 2");
        EXPECT_EQ(translated("{} at {}", 1, 2), "1 at 2");
        EXPECT_EQ(translated("Say {{{}}}", 1), "说{1}");
        EXPECT_EQ(translated("Unknown"), "Unknown");
        EXPECT_EQ(translated(""), "");
        removeCatalog();
        EXPECT_EQ(translated("{} of {}", 1, 2), "1 of 2");
    }
}

TEST(Catalog, ADamagedFileIsRefused)
{
    const QByteArray content = compiledCatalog("little");
    for (int size = 0; size < content.size() - 1; ++size)
        EXPECT_FALSE(parseCatalog(content.left(size))) << size;
    for (const int field : {0, 8, 12, 16})
        EXPECT_FALSE(parseCatalog(QByteArray(content).replace(field, 4, "\xF0\xFF\xFF\xFF")));
}

TEST(Catalog, EntriesThatOverlapTakeNoRoomOfTheirOwn)
{
    // Every text runs from its own offset to the end of the file.
    constexpr int size = 16 * 1024;
    constexpr int count = (size - 20) / 8;
    QByteArray content(size, 'x');
    const auto put = [&](int offset, quint32 value) {
        qToLittleEndian(value, content.data() + offset);
    };
    put(0, 0x950412DE);
    put(4, 0);
    put(8, count);
    put(12, 20);
    put(16, 20);
    for (int i = 0; i < count; ++i) {
        put(20 + 8 * i, size - 1 - i);
        put(24 + 8 * i, 1 + i);
    }

    const auto heapInUse = [] {
        const struct mallinfo2 heap = mallinfo2();
        return heap.uordblks + heap.hblkhd;
    };
    std::size_t before = heapInUse();
    {
        const QByteArray known(4 * size, '\0');
        if (heapInUse() - before < std::size_t(known.size())) {
            // The address sanitizer, for one, allocates where these figures do not look.
            GTEST_SKIP() << "mallinfo2 does not see what this process allocates";
        }
    }
    before = heapInUse();
    const auto catalog = parseCatalog(content);
    ASSERT_TRUE(catalog);
    EXPECT_LT(heapInUse() - before, 4U * size);
}
