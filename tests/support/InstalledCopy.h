#pragma once

// Where a program looks for some files of the install folder hangs on where its own executable
// lies, which in a test is the test's. So such a test runs twice: once as usual, and once more from
// a copy of the test executable that lies in a copy of the install folder.

namespace support {

/// Here it makes a folder whose name is not valid text (FolderNamedInGbk), copies the install
/// folder and this test executable into it, runs the same test again from that copy, and fails
/// when that run fails. There the working directory is that folder. True only in that run, which
/// goes on with the test.
[[nodiscard]] bool runsInstalledInFolderNamedInGbk();

/// What the copy leaves in its working directory when it is started with no arguments, as a
/// program that starts itself again does, rather than as a test.
inline constexpr char startedAsProgram[] = "started as a program";

/// Whether this process is the copy started as a program; then it only leaves that file.
[[nodiscard]] bool isCopyStartedAsProgram(int argc);

} // namespace support
