/*
 * Writes a sheet's record as a compact JSON object whose "valeurs" list holds values 1 to Count in
 * order, and reads such bytes back into a record.
 */
#include "sheet/sheetcopy.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace SheetCopy {

QByteArray bytes(const FicheDePerso::Record &record)
{
    QJsonArray values;
    for (int n = 1; n <= FicheDePerso::Count; ++n)
        values.append(record[n]);
    QJsonObject o;
    o.insert(QStringLiteral("valeurs"), values);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<FicheDePerso::Record> parse(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    const QJsonValue list = json.object().value(QStringLiteral("valeurs"));
    // A list one value short or long is refused whole, so that no value lands at another value's
    // number.
    if (!list.isArray() || list.toArray().size() != FicheDePerso::Count)
        return std::nullopt;
    const QJsonArray values = list.toArray();
    FicheDePerso::Record record;
    for (int n = 1; n <= FicheDePerso::Count; ++n) {
        // Any entry that is not text, a number or null for instance, rejects the whole copy.
        if (!values.at(n - 1).isString())
            return std::nullopt;
        record[n] = values.at(n - 1).toString();
    }
    return record;
}

}  // namespace SheetCopy
