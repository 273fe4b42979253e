#pragma once

#include "vq_ae_pkg_tolbe/vq32_inf/ErrorSink.h"

#include <pugixml.hpp>

#include <limits>
#include <optional>
#include <vector>

/// An attribute, and what is said when it is absent, empty or of the wrong form. Without a message
/// for `empty`, an empty text is judged by its form like any other.
struct AttributeCheck
{
    const char *name;
    const char *absent = nullptr;
    const char *empty = nullptr;
    const char *bad = nullptr;
};

/// Reads one element of a link file or a description file. Each read stores a value and gives true,
/// or reports its check's message and gives false, so that reads chain with &&. Every number must
/// fit 32 bits.
class ElementReader
{
public:
    enum class Alignment { Word, Any };

    ElementReader(pugi::xml_node element, ErrorSink report);

    /// A reader whose messages have their place filled with `subject`.
    [[nodiscard]] ElementReader about(const QString &subject) const;

    /// A reader that follows each message with `line`; with nothing when that is empty.
    [[nodiscard]] ElementReader closingWith(const QString &line) const;

    [[nodiscard]] ElementReader at(pugi::xml_node element) const;

    /// A reader of the first child of that name; nothing, and the message, when there is none.
    [[nodiscard]] std::optional<ElementReader> child(const char *name, const char *absent) const;

    /// The same at any depth.
    [[nodiscard]] std::optional<ElementReader> below(const char *name, const char *absent) const;

    /// Readers of all elements of that name at any depth, whose messages take the entry's index
    /// before the subject. When there is none, `absent` is reported.
    [[nodiscard]] std::vector<ElementReader> entries(const char *name, const char *absent) const;

    [[nodiscard]] pugi::xml_node element() const { return m_element; }
    [[nodiscard]] bool has(const char *name) const;

    /// Empty when the attribute is absent.
    [[nodiscard]] QString value(const char *name) const;
    [[nodiscard]] bool isTrue(const char *name) const { return value(name) == "true"; }

    [[nodiscard]] bool text(const AttributeCheck &check, QString &out) const;

    /// True for "true" and false for any other text.
    [[nodiscard]] bool flag(const AttributeCheck &check, bool &out) const;

    [[nodiscard]] bool hex(const AttributeCheck &check, QString &cleaned) const;
    [[nodiscard]] bool hex(const AttributeCheck &check, quint32 &out) const;

    /// As hex(), but a second line says what is wrong with a bad address.
    [[nodiscard]] bool address(const AttributeCheck &check, QString &cleaned,
                               Alignment alignment = Alignment::Word) const;

    template <typename Number>
    [[nodiscard]] bool address(const AttributeCheck &check, Number &out,
                               Alignment alignment = Alignment::Word) const
    {
        QString cleaned;
        if (!address(check, cleaned, alignment))
            return false;
        out = cleaned.toUInt(nullptr, 16);
        return true;
    }

    template <typename Number>
    [[nodiscard]] bool decimal(const AttributeCheck &check, Number &out, qint64 least = 0,
                               qint64 most = std::numeric_limits<quint32>::max()) const
    {
        const auto number = decimalWithin(check, least, most);
        if (number)
            out = static_cast<Number>(*number);
        return number.has_value();
    }

    /// Reports a message of the caller's own, and gives false.
    bool fail(const char *message, const QString &detail = {}) const;

private:
    [[nodiscard]] std::optional<ElementReader> ifFound(pugi::xml_node element,
                                                       const char *absent) const;
    [[nodiscard]] std::optional<qint64> decimalWithin(const AttributeCheck &check, qint64 least,
                                                      qint64 most) const;

    pugi::xml_node m_element;
    ErrorSink m_report;
    QString m_subject;
    std::optional<size_t> m_index;
    QString m_closingLine;
};
