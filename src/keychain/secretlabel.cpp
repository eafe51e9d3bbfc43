/*
 * Sets an item's display label over the session D-Bus. SearchItems on the Secret Service finds the
 * items that carry both attributes, and each path it returns gets its Label property set through
 * the standard Properties interface. Every call blocks for at most kCallTimeoutMs. An unconnected
 * bus, an error reply or a timeout leaves the items unchanged, and the reply to each Set is not
 * looked at.
 */
#include "keychain/secretlabel.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMap>

namespace {

const QString kSecrets = QStringLiteral("org.freedesktop.secrets");
const QString kServicePath = QStringLiteral("/org/freedesktop/secrets");
// A store that has just confirmed a write answers these at once; the limit only guards a hung one.
constexpr int kCallTimeoutMs = 5000;

using Attributes = QMap<QString, QString>;

// SearchItems answers with the unlocked paths as its first argument and the locked ones as its
// second. Only the first is taken, which is why locked items keep their label.
QList<QDBusObjectPath> unlockedItems(QDBusConnection& bus, const Attributes& attributes) {
    QDBusMessage search = QDBusMessage::createMethodCall(kSecrets, kServicePath,
                                                         QStringLiteral("org.freedesktop.Secret.Service"),
                                                         QStringLiteral("SearchItems"));
    search << QVariant::fromValue(attributes);
    const QDBusMessage reply = bus.call(search, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().constFirst());
}

void setLabel(QDBusConnection& bus, const QDBusObjectPath& item, const QString& label) {
    QDBusMessage set = QDBusMessage::createMethodCall(
        kSecrets, item.path(), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    // Set takes an interface, a property name and a variant; wrapping the label in QDBusVariant
    // sends it as a variant rather than a plain string.
    set << QStringLiteral("org.freedesktop.Secret.Item") << QStringLiteral("Label")
        << QVariant::fromValue(QDBusVariant(label));
    bus.call(set, QDBus::Block, kCallTimeoutMs);
}

}  // namespace

void labelSecretItems(const QString& service, const QString& key, const QString& label) {
    // Registers the map type so that it marshals as a string-to-string dictionary, the form
    // SearchItems expects.
    qDBusRegisterMetaType<Attributes>();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    const Attributes attributes{{QStringLiteral("server"), service}, {QStringLiteral("user"), key}};
    for (const QDBusObjectPath& item : unlockedItems(bus, attributes))
        setLabel(bus, item, label);
}
