#pragma once

#include "vq_ae_pkg_tolbe/vq32_inf/ErrorSink.h"
#include "vq_ae_pkg_tolbe/vq32_inf/OptFields.h"

#include <optional>

/// Moves the values of fields out of option words and registers, and into option words.
namespace OptionWords {

/// Option words, or registers, by their addresses.
using Words = QMap<qint64, quint32>;

[[nodiscard]] std::optional<Words> fromBytes(const QByteArray &bytes, qint64 startAddress,
                                             const ErrorSink &report);
[[nodiscard]] std::optional<QByteArray> toBytes(const Words &words, qint64 startAddress,
                                                const ErrorSink &report);

// What a field shows for the option words. Nothing when its word is not among them.

[[nodiscard]] std::optional<bool> stateInFlash(const OptFieldBool &field, const Words &words);
[[nodiscard]] std::optional<bool> stateInFlash(const OptFieldWRPs &field, const OptWrpItem &item,
                                               const Words &words);
[[nodiscard]] std::optional<QString> textInFlash(const OptFieldSingleValue &field,
                                                 const Words &words);
[[nodiscard]] std::optional<QString> textInFlash(const OptFieldDatas &field,
                                                 const OptDataItem &item, const Words &words);

/// An index into Values. Nothing also for bits that match no value, when none is the default.
[[nodiscard]] std::optional<int> choiceInFlash(const OptFieldWithValueList &field,
                                               const Words &words);

/// False when the field has a complement check and the word at `bits` is absent or fails it.
[[nodiscard]] bool isTrusted(const OptFieldBase &field, const OptBits &bits, const Words &words);

// The same for the registers.

[[nodiscard]] std::optional<bool> stateInRegister(const OptBits &bits, quint32 trueValue,
                                                  const Words &registers);
[[nodiscard]] std::optional<QString> textInRegister(const OptBits &bits, const Words &registers);
[[nodiscard]] std::optional<int> choiceInRegister(const OptFieldWithValueList &field,
                                                  const Words &registers);

[[nodiscard]] bool isReadProtected(const OptFieldWithValueList &rdp, quint32 registerValue);

/// Puts what the user chose into the words. Only the bits of the field change, and a value that
/// does not fit them is refused, never cut.
class Writer
{
public:
    Writer(Words &words, ErrorSink report)
        : m_words(words),
          m_stored(words),
          m_report(std::move(report))
    {}

    [[nodiscard]] bool write(const OptFieldBool &field, bool state);
    [[nodiscard]] bool write(const OptFieldSingleValue &field, const QString &text);
    [[nodiscard]] bool write(const OptFieldWithValueList &field, const QString &level);
    [[nodiscard]] bool write(const OptFieldWRPs &field, const OptWrpItem &item, bool isProtected);
    [[nodiscard]] bool write(const OptFieldDatas &field, const OptDataItem &item,
                             const QString &text);

    /// For a field that Serilo must not change: writes nothing, and refuses any other level than
    /// the one that the stored words show.
    [[nodiscard]] bool keep(const OptFieldWithValueList &field, const QString &level) const;

private:
    [[nodiscard]] bool store(const QString &name, const OptBits &bits, quint32 value);
    [[nodiscard]] bool fail(const QString &message) const;

    Words &m_words;
    Words m_stored; ///< As they were: once a field is written, its complement no longer matches.
    ErrorSink m_report;
};

} // namespace OptionWords
