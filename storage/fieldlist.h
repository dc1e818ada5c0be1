#pragma once
// The project's data-field names in binding order: the barcode objects' fields first,
// then the text objects' fields. Entry j names column j of the data document and
// column j + 1 of the data grid.
#include <QString>
#include <QStringList>

struct FieldList {
    QStringList names;

    int count() const { return int(names.size()); }
    bool isEmpty() const { return names.isEmpty(); }
    const QString &at(int i) const { return names.at(i); }
    void append(const QString &name) { names.append(name); }
    void clear() { names.clear(); }

    auto begin() const { return names.begin(); }
    auto end() const { return names.end(); }

    bool operator==(const FieldList &other) const = default;
};
