/*
 * Joins relative paths to the checkout root set at build time.
 */
#include "checkout_path.h"

#include <QDir>

QString checkoutPath(const QString &relative)
{
    return QDir(QStringLiteral(MIQVERA_CHECKOUT_ROOT)).filePath(relative);
}
