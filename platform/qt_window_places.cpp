/*
 * Keeps each window's state as raw bytes under a key of its own in the user's settings. Both
 * directions build the key and open the settings through the same two helpers, so what one writes
 * the other finds.
 */
#include "platform/qt_window_places.h"

#include <QByteArray>
#include <QSettings>
#include <QString>

namespace ee::platform {

namespace {

QString key_of(const std::string &window)
{
    return "windows/" + QString::fromStdString(window) + "/geometry";
}

QSettings user_settings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "EeVault", "eevault");
}

} // namespace

std::optional<std::string> QtWindowPlaces::recall(const std::string &window)
{
    const QVariant v = user_settings().value(key_of(window));
    // A key never written gives an invalid value, which differs from a stored empty state.
    if (!v.isValid())
        return std::nullopt;
    const QByteArray b = v.toByteArray();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

void QtWindowPlaces::remember(const std::string &window, const std::string &state)
{
    QSettings s = user_settings();
    s.setValue(key_of(window), QByteArray(state.data(), static_cast<qsizetype>(state.size())));
    s.sync();
}

} // namespace ee::platform
