/*
 * Turns XML bytes into a tree of values and searches it. parseXml hangs the document element under
 * the caller's root, whose own name it never sets, and the queries walk down from whichever node
 * they are called on. The element queries return pointers into the tree, so it must outlive them
 * and stay unchanged while they are in use.
 */
#ifndef TESTS_REPORT_OUTPUT_XMLTREE_H
#define TESTS_REPORT_OUTPUT_XMLTREE_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QXmlStreamReader>

#include <functional>

// A small element tree read with QXmlStreamReader; names are qualified
// ("text:p"), text nodes have an empty name.
struct XmlNode
{
    QString name;
    QMap<QString, QString> attributes;
    QList<XmlNode> children;
    QString text;

    QString attribute(const QString &qualified) const { return attributes.value(qualified); }

    // Depth first in document order, with this node itself included when its name matches.
    QList<const XmlNode *> findAll(const QString &element) const
    {
        QList<const XmlNode *> found;
        std::function<void(const XmlNode &)> walk = [&](const XmlNode &node) {
            if (node.name == element)
                found << &node;
            for (const XmlNode &child : node.children)
                walk(child);
        };
        walk(*this);
        return found;
    }

    const XmlNode *findStyle(const QString &styleName) const
    {
        for (const XmlNode *style : findAll(QStringLiteral("style:style"))) {
            if (style->attribute(QStringLiteral("style:name")) == styleName)
                return style;
        }
        return nullptr;
    }

    QList<const XmlNode *> elements() const
    {
        QList<const XmlNode *> out;
        for (const XmlNode &child : children) {
            if (!child.name.isEmpty())
                out << &child;
        }
        return out;
    }

    // Children as compact text: text as is, elements as <name a=v/>.
    QString inner() const
    {
        QString out;
        for (const XmlNode &child : children) {
            if (child.name.isEmpty()) {
                out += child.text;
                continue;
            }
            out += QLatin1Char('<') + child.name;
            // QMap iterates sorted by key, so attributes written as b then a come out as a then b,
            // and the result does not depend on source order.
            for (auto it = child.attributes.begin(); it != child.attributes.end(); ++it)
                out += QLatin1Char(' ') + it.key() + QLatin1Char('=') + it.value();
            out += child.children.isEmpty() ? QStringLiteral("/>") : QStringLiteral(">") + child.inner()
                                                                          + QStringLiteral("</") + child.name
                                                                          + QLatin1Char('>');
        }
        return out;
    }
};

inline bool parseXml(const QByteArray &bytes, XmlNode &root)
{
    QXmlStreamReader reader(bytes);
    QList<XmlNode *> stack{&root};
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            XmlNode node;
            node.name = reader.qualifiedName().toString();
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                node.attributes.insert(attribute.qualifiedName().toString(), attribute.value().toString());
            stack.last()->children.append(node);
            // Stacked pointers survive later appends: only the innermost open element's list
            // grows, and the children it may move are already closed and popped. With a holding b
            // and then c, b leaves the stack before c is appended.
            stack.append(&stack.last()->children.last());
        } else if (reader.isEndElement()) {
            stack.removeLast();
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            // Whitespace-only runs do not get here, so a lone space between two tags leaves no
            // node.
            XmlNode node;
            node.text = reader.text().toString();
            stack.last()->children.append(node);
        }
    }
    // False on malformed input, though root keeps whatever was read before the error.
    return !reader.hasError();
}

#endif // TESTS_REPORT_OUTPUT_XMLTREE_H
