#include "support/InstalledCopy.h"
#include "support/Sandbox.h"

#include <gmock/gmock.h>

namespace {

/// Gives every test its own sandbox.
class SandboxListener : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo &) override { m_sandbox.emplace(); }
    void OnTestEnd(const testing::TestInfo &) override { m_sandbox.reset(); }

    std::optional<support::Sandbox> m_sandbox;
};

} // namespace

int main(int argc, char **argv)
{
    if (support::isCopyStartedAsProgram(argc))
        return 0;
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new SandboxListener);
    const support::HeadlessApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
