#pragma once

#include <QString>

namespace platform {

/// A lock on a file that one process at a time can hold, for as long as the object lives. The
/// system lets it go when the process ends, however it ends, so one that was killed blocks nobody.
/// The file stays, since removing it would let two processes lock two files of the same name.
class FileLock
{
public:
    enum class Result { Taken, HeldByAnother, Failed };

    FileLock() = default;
    ~FileLock();
    Q_DISABLE_COPY_MOVE(FileLock)

    /// Creates the file when it is missing and locks it, without waiting for another holder.
    [[nodiscard]] Result tryLock(const QString &path, QString *error = nullptr);

private:
    void unlock();

    qintptr m_handle = -1;
};

} // namespace platform
