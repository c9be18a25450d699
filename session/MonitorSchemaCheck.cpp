#include "MonitorSchemaCheck.h"

#include "MonitorSchema.h"
#include "SqliteDatabase.h"

#include <QStringList>
#include <vector>

namespace MonitorSchemaCheck {

namespace {

struct Object {
    QString type;
    QString name;
    QString table;
    QString sql; // SQLite keeps none for the index of a primary key
    bool seen = false;
};

// The objects a session holds: each table as kCreateTables makes it (SQLite keeps each
// statement's text as it was given, without its semicolon), and the index SQLite makes for the
// meta table's text primary key.
std::vector<Object> SessionObjects()
{
    std::vector<Object> objects;
    const QString tables = QString::fromLatin1(MonitorSchema::kCreateTables);
    for (const QString &statement : tables.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        static const QString kCreate = QStringLiteral("CREATE TABLE ");
        const QString name = statement.mid(kCreate.size(), statement.indexOf(QLatin1Char('(')) - kCreate.size());
        objects.push_back({QStringLiteral("table"), name, name, statement});
    }
    objects.push_back({QStringLiteral("index"), QStringLiteral("sqlite_autoindex_meta_1"), QStringLiteral("meta"), {}});
    return objects;
}

QString Missing(const Object &object)
{
    return QStringLiteral("no such %1: %2").arg(object.type, object.name);
}

} // namespace

QString Difference(const SqliteDatabase &db, Scope scope)
{
    std::vector<Object> expected = SessionObjects();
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
        if (scope == Scope::Meta && (mine == nullptr || mine->table != QLatin1String("meta")))
            continue;
        if (mine == nullptr)
            return QStringLiteral("it holds the %1 %2, which a session does not").arg(type, name);
        if (type != mine->type)
            return QStringLiteral("%1 is a %2, not the %3 this program writes").arg(name, type, mine->type);
        const bool sqlMatches = mine->sql.isNull() ? select.IsNull(3) : select.IsText(3) && select.Text(3) == mine->sql;
        if (name != mine->name || select.Text(2) != mine->table || !sqlMatches || mine->seen)
            return QStringLiteral("the %1 %2 is not the one this program writes").arg(mine->type, mine->name);
        mine->seen = true;
    }
    if (step == SqliteStatement::StepResult::Failed)
        return db.ErrorText();
    for (const Object &object : expected)
        if (!object.seen && (scope == Scope::All || object.table == QLatin1String("meta")))
            return Missing(object);
    return {};
}

} // namespace MonitorSchemaCheck
