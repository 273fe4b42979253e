#include "Parvela/FormFields.h"
#include "Parvela/HeaderGenerator.h"
#include "Parvela/MotorConfig.h"
#include "support/Testing.h"

using namespace parvela;

namespace {

// No two fields of distinct.ini are alike, so a define that reads the wrong one shows. The expected
// text was worked out apart from the generator: do not refresh it from the generator's output.
TEST(Header, IsExactInEveryLine)
{
    MotorConfig form;
    Snapshot snapshot;
    QString error;
    ASSERT_TRUE(readSnapshot(TEST_DATA "/distinct.ini", snapshot, &error));
    restore(form, snapshot);

    HeaderGenerator generator;
    ASSERT_TRUE(generator.get_h_file_pars(fieldsOf(form), &error)) << error.toStdString();
    EXPECT_EQ(generator.product_h_file_str(QDateTime({2026, 12, 1}, {9, 5})).toStdString(),
              support::readFile(TEST_DATA "/distinct-header.txt").toStdString());
}

TEST(Header, HoldsTheRightValuesAtTheEdges)
{
    const struct
    {
        const char *field, *text, *define, *value;
    } cases[] = {
        {"lem_Ep_Ls", "0.01", "F1", "128"},
        {"lem_Ep_Ls", "0.1", "F1", "1024"},
        {"lem_Ep_Ls", "0.11", "F1", "4096"},
        {"lem_Ep_Ls", "1.5", "F1", "16384"},
        {"lem_Ep_Ls", "1000", "TF_KPDIV", "128"},
        {"lem_Ep_Rs", "1000", "TF_KIDIV", "64"},
        {"lem_Ep_Rs", "24.64", "TF_KIDIV", "1024"},
        {"leSlOP_Vt", "0.001", "VARIANCE_THRESHOLD", "1e-05"},
        {"leSlOP_Vt", "1e300", "VARIANCE_THRESHOLD", "1.0000000000000001e+298"},
        {"leSlOC_Vt", "-370", "CORD_VARIANCE_THRESHOLD", "-3"},
        {"leQe_ppm", " 1 000", "M1_ENCODER_PPR", " 1 000"},
    };
    const Fields defaults = fieldsOf(MotorConfig());
    for (const auto &[field, text, define, value] : cases) {
        Fields fields = defaults;
        fields[field].text = text;
        EXPECT_EQ(computeDefineValues(fields, nullptr).value_or(DefineValues())[define], value)
            << field << " = " << text;
    }
}

} // namespace
