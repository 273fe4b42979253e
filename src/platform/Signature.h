#pragma once

#include <QString>

namespace platform {

/// Whether a file is intact and signed by one of the certificates in the PEM file `signersPath`.
/// Without that file, or without a certificate in it, nothing is.
///
/// On Windows the signature is Authenticode. Elsewhere it is a detached CMS signature in PEM form
/// that is appended to the file and covers everything before it.
[[nodiscard]] bool hasTrustedSignature(const QString &path, const QString &signersPath,
                                       QString *error = nullptr);

} // namespace platform
