/*
 * Keeps the edited fields and flags; edit and replace both signal fieldsChanged, but only edit
 * marks the document changed, and not while loading.
 */
#include "EditorDocument.h"

#include "InstallFolder.h"

void EditorDocument::edit(const std::function<void(TableListDocument &)> &change)
{
    change(m_fields);
    if (!m_loading)
        setPRJ_CHANGE(true);
    Q_EMIT fieldsChanged();
}

void EditorDocument::replace(const TableListDocument &fields)
{
    m_fields = fields;
    Q_EMIT fieldsChanged();
}

QString EditorDocument::projectName() const
{
    return baseNameOfAnyPath(m_path);
}

void EditorDocument::setPRJ_CHANGE(bool changed)
{
    // Setting the same value again emits nothing.
    if (m_changed == changed)
        return;
    m_changed = changed;
    Q_EMIT changedFlagChanged(changed);
}
