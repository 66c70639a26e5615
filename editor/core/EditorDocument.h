#pragma once

#include "TableListDocument.h"

#include <QObject>

#include <functional>

// The document the editor window edits: its fields, the file it was read from or
// saved to (DocumentPath), the changed flag PRJ_CHANGE, and the loading flag under
// which changes to the look neither mark the document changed nor redraw the card.
class EditorDocument : public QObject
{
    Q_OBJECT
public:
    explicit EditorDocument(QObject *parent = nullptr) : QObject(parent) {}

    const TableListDocument &fields() const { return m_fields; }
    // An edit by the user: applies change, marks the document changed unless loading.
    void edit(const std::function<void(TableListDocument &)> &change);
    // Puts fields in place as they are (open, new, theme); PRJ_CHANGE is not touched.
    void replace(const TableListDocument &fields);

    QString DocumentPath() const { return m_path; }
    void setDocumentPath(const QString &path) { m_path = path; }
    // The project name of messages: the name part of DocumentPath.
    QString projectName() const;

    bool PRJ_CHANGE() const { return m_changed; }
    void setPRJ_CHANGE(bool changed);

    bool isLoading() const { return m_loading; }
    void setLoading(bool loading) { m_loading = loading; }

Q_SIGNALS:
    // The fields changed; the window shows them and redraws unless loading.
    void fieldsChanged();
    void changedFlagChanged(bool changed);

private:
    TableListDocument m_fields;
    QString m_path;
    bool m_changed = false;
    bool m_loading = false;
};
