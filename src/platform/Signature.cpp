#include "platform/Signature.h"

#include "platform/Failure.h"
#include "platform/Files.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#ifdef Q_OS_WIN
#include <windows.h>

#include <softpub.h>
#include <wintrust.h>
#else
#include <openssl/cms.h>

#include <climits>
#include <memory>
#endif

namespace platform {

namespace {

constexpr char notSigned[] = "The file is not signed";
constexpr char notTrusted[] = "The file was altered, or its signer is not trusted";

QString pemPattern(const char *label)
{
    return QString(R"(-----BEGIN %1-----([A-Za-z0-9+/=\r\n]+)-----END %1-----\r?\n?)").arg(label);
}

QByteArray derOf(const QRegularExpressionMatch &pem)
{
    return QByteArray::fromBase64(pem.captured(1).toLatin1());
}

QByteArrayList readCertificates(const QString &path)
{
    const QString text = QString::fromLatin1(readFile(path).value_or(QByteArray()));
    QByteArrayList certificates;
    for (auto pem = QRegularExpression(pemPattern("CERTIFICATE")).globalMatch(text); pem.hasNext();)
        certificates << derOf(pem.next());
    return certificates;
}

#ifdef Q_OS_WIN

QByteArray signerOf(HANDLE verification)
{
    CRYPT_PROVIDER_DATA *data = WTHelperProvDataFromStateData(verification);
    CRYPT_PROVIDER_SGNR *signer =
        data ? WTHelperGetProvSignerFromChain(data, 0, FALSE, 0) : nullptr;
    const CRYPT_PROVIDER_CERT *leaf = signer ? WTHelperGetProvCertFromChain(signer, 0) : nullptr;
    if (!leaf || !leaf->pCert)
        return {};
    return {reinterpret_cast<const char *>(leaf->pCert->pbCertEncoded),
            int(leaf->pCert->cbCertEncoded)};
}

bool verify(QFile &file, const QByteArrayList &signers, QString *error)
{
    const std::wstring path = QDir::toNativeSeparators(file.fileName()).toStdWString();
    WINTRUST_FILE_INFO subject{};
    subject.cbStruct = sizeof subject;
    subject.pcwszFilePath = path.c_str();

    WINTRUST_DATA request{};
    request.cbStruct = sizeof request;
    request.dwUIChoice = WTD_UI_NONE;
    request.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    request.dwUnionChoice = WTD_CHOICE_FILE;
    request.pFile = &subject;
    request.dwStateAction = WTD_STATEACTION_VERIFY;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(nullptr, &action, &request);
    const QByteArray signer =
        status == ERROR_SUCCESS ? signerOf(request.hWVTStateData) : QByteArray();
    request.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(nullptr, &action, &request);
    return (!signer.isEmpty() && signers.contains(signer))
           || falseBecause(error, status == TRUST_E_NOSIGNATURE ? notSigned : notTrusted);
}

#else

template <typename T>
using Owned = std::unique_ptr<T, void (*)(T *)>;

/// Null unless the bytes are exactly one object, since whatever followed it would be unsigned.
template <typename T>
T *decoded(T *(*decode)(T **, const uchar **, long), void (*release)(T *), const QByteArray &der)
{
    const auto *start = reinterpret_cast<const uchar *>(der.constData());
    const uchar *end = start;
    Owned<T> object(decode(nullptr, &end, der.size()), release);
    return end - start == der.size() ? object.release() : nullptr;
}

Owned<STACK_OF(X509)> stackOf(const QByteArrayList &certificates)
{
    Owned<STACK_OF(X509)> stack(sk_X509_new_null(),
                                [](STACK_OF(X509) * all) { sk_X509_pop_free(all, X509_free); });
    for (const QByteArray &der : certificates) {
        if (X509 *certificate = decoded(d2i_X509, X509_free, der))
            sk_X509_push(stack.get(), certificate);
    }
    return stack;
}

bool verify(QFile &file, const QByteArrayList &signers, QString *error)
{
    constexpr int largestSignature = 64 << 10;
    if (file.size() > INT_MAX)
        return falseBecause(error, "The file is too large to be checked");
    const int size = int(file.size());
    const auto *bytes = reinterpret_cast<const char *>(file.map(0, size));
    if (!bytes)
        return falseBecause(error, size == 0 ? notSigned : file.errorString());

    const int tailSize = qMin(size, largestSignature);
    const QString tail = QString::fromLatin1(bytes + size - tailSize, tailSize);
    const auto pem = QRegularExpression(pemPattern("CMS") + R"(\z)").match(tail);
    const Owned<CMS_ContentInfo> signature(
        decoded(d2i_CMS_ContentInfo, CMS_ContentInfo_free, derOf(pem)), CMS_ContentInfo_free);
    if (!signature || CMS_is_detached(signature.get()) != 1)
        return falseBecause(error, notSigned);

    // The signer must be one of the listed certificates itself, so no chain is built, and the
    // certificates that the signature brings along do not count.
    const Owned<BIO> content(BIO_new_mem_buf(bytes, size - pem.capturedLength()), BIO_free_all);
    constexpr unsigned flags = CMS_BINARY | CMS_NOINTERN | CMS_NO_SIGNER_CERT_VERIFY;
    return CMS_verify(signature.get(), stackOf(signers).get(), nullptr, content.get(), nullptr,
                      flags)
               == 1
           || falseBecause(error, notTrusted);
}

#endif

} // namespace

bool hasTrustedSignature(const QString &path, const QString &signersPath, QString *error)
{
    const QByteArrayList signers = readCertificates(signersPath);
    if (signers.isEmpty())
        return falseBecause(error, "No signer is listed in " + nativePath(signersPath));
    QFile file;
    return openForReading(file, path, error) && verify(file, signers, error);
}

} // namespace platform
