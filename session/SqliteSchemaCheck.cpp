/*
 * Compares a database's schema, row by row of sqlite_master, with a list built from the writer's
 * CREATE TABLE text and the objects SQLite adds beside it. Each row is matched to an expected
 * object by name, then checked for type, table and text, and ticked off. What is still unticked
 * after the last row is reported as missing. The first difference ends the check.
 */
#include "SqliteSchemaCheck.h"

#include "SqliteDatabase.h"

#include <QStringList>
#include <vector>

namespace SqliteSchemaCheck {

namespace {

struct Object {
    QString type;
    QString name;
    QString table;
    QString sql; // null: SQLite keeps none
    bool seen = false;
};

// The objects a file holds: each table as the writer makes it (SQLite keeps each statement's
// text as it was given, without its semicolon), and those SQLite makes beside them.
std::vector<Object> ExpectedObjects(const Schema &schema)
{
    std::vector<Object> objects;
    const QString tables = QString::fromLatin1(schema.createTables);
    for (const QString &statement : tables.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        static const QString kCreate = QStringLiteral("CREATE TABLE ");
        // The name lies between the 13 characters of the prefix and the first parenthesis: in
        // "CREATE TABLE t(a)" that stands at 14, which leaves "t". A statement must therefore
        // begin right after the previous semicolon.
        const QString name = statement.mid(kCreate.size(), statement.indexOf(QLatin1Char('(')) - kCreate.size());
        objects.push_back({QStringLiteral("table"), name, name, statement});
    }
    for (const ImplicitObject &o : schema.implicit)
        objects.push_back({QString::fromLatin1(o.type), QString::fromLatin1(o.name), QString::fromLatin1(o.table),
                           o.sql != nullptr ? QString::fromLatin1(o.sql) : QString()});
    return objects;
}

} // namespace

QString Difference(const SqliteDatabase &db, const Schema &schema, const char *onlyTable)
{
    std::vector<Object> expected = ExpectedObjects(schema);
    const QString only = onlyTable != nullptr ? QString::fromLatin1(onlyTable) : QString();
    SqliteStatement select = db.Prepare("SELECT type, name, tbl_name, sql FROM sqlite_master");
    if (!select.Ok())
        return db.ErrorText();
    SqliteStatement::StepResult step;
    while ((step = select.Step()) == SqliteStatement::StepResult::Row) {
        const QString type = select.Text(0);
        const QString name = select.Text(1);
        // Names are the same whatever their case, to SQLite and to a query of them.
        Object *mine = nullptr;
        for (Object &object : expected)
            if (object.name.compare(name, Qt::CaseInsensitive) == 0)
                mine = &object;
        // With one table asked for, names that are not expected are passed over too; only the
        // check of the whole schema refuses them.
        if (!only.isNull() && (mine == nullptr || mine->table != only))
            continue;
        if (mine == nullptr)
            return QStringLiteral("it holds the %1 %2, which %3 does not").arg(type, name, QString::fromLatin1(schema.fileKind));
        if (type != mine->type)
            return QStringLiteral("%1 is a %2, not the %3 this program writes").arg(name, type, mine->type);
        // The type is tested as well because Text gives an empty string for NULL.
        const bool sqlMatches = mine->sql.isNull() ? select.IsNull(3) : select.IsText(3) && select.Text(3) == mine->sql;
        // The match above ignored case; here the spelling must be exact, and a second row for the
        // same object is refused.
        if (name != mine->name || select.Text(2) != mine->table || !sqlMatches || mine->seen)
            return QStringLiteral("the %1 %2 is not the one this program writes").arg(mine->type, mine->name);
        mine->seen = true;
    }
    // Must come before the search for missing objects: a read that broke off leaves some unticked
    // though the file may hold them.
    if (step == SqliteStatement::StepResult::Failed)
        return db.ErrorText();
    for (const Object &object : expected)
        if (!object.seen && (only.isNull() || object.table == only))
            return QStringLiteral("no such %1: %2").arg(object.type, object.name);
    return {};
}

} // namespace SqliteSchemaCheck
