#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <optional>
#include <vector>

// Lenient XML, on pugixml's tree. Nothing here recurses, so no depth of nesting can crash it.

namespace platform {

/// The text of an XML file, in the encoding that its byte-order mark or declaration names and
/// otherwise in UTF-8. Nothing when the bytes are not in that encoding.
[[nodiscard]] std::optional<QString> decodeXml(const QByteArray &content);

/// Fills the document, comments and all; false when the text has faults. The document then holds
/// all that could be read, before the faults and after them, and its texts are UTF-8 in any case.
bool parseXml(pugi::xml_document &document, const QString &text);

/// The first element of that name at any depth below `parent`; a null node when there is none.
[[nodiscard]] pugi::xml_node findElement(pugi::xml_node parent, const char *name);

/// All elements of that name at any depth below `parent`, in document order.
[[nodiscard]] std::vector<pugi::xml_node> findElements(pugi::xml_node parent, const char *name);

/// Nothing when the element has no such attribute.
[[nodiscard]] std::optional<QString> attributeText(pugi::xml_node element, const char *name);

/// Changes an attribute, or adds it after the others.
void setAttribute(pugi::xml_node element, const char *name, const QString &value);

/// The document in UTF-8 with the platform's line ends: a declaration, then every tag and every
/// text on a line of its own, indented by one blank a level.
[[nodiscard]] QByteArray prettyXml(const pugi::xml_document &document);

} // namespace platform
