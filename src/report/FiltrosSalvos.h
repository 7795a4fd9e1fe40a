#pragma once

#include "FiltroSalvo.h"

#include <QList>
#include <QString>

// The filter sets a database user saved, in files of this machine's user: one file per database
// user, read by that user alone, and one for the sets marked as shared, read by every database
// user. A file written by a newer version of the module, or one that cannot be read, is never
// written over: every change is refused with a message naming it, and nothing is lost.
class FiltrosSalvos {
public:
    // 2 adds the comparison and the month view; files without them are still written as 1.
    static constexpr int kVersao = 2;

    // folder: where the files are; empty, the user's settings folder
    // (korva-consumo/filtros-salvos).
    FiltrosSalvos(const QString& usuario, const QString& pasta = {});

    // The user's sets and the shared ones, by name.
    QList<FiltroSalvo> lista() const;
    // Throws platform::UserError when there is no set of that name.
    FiltroSalvo filtro(const QString& nome) const;

    // A new set, or one that replaces the set of the same name when substitui is set; an empty
    // name, or one already used, is refused.
    void salva(const FiltroSalvo& filtro, bool substitui = false);
    void renomeia(const QString& nome, const QString& novoNome);
    void exclui(const QString& nome);

    bool existe(const QString& nome) const;
    static QString pastaPadrao();

private:
    QString arquivo(bool compartilhado) const;
    QList<FiltroSalvo> le(bool compartilhado) const;
    void grava(bool compartilhado, const QList<FiltroSalvo>& filtros) const;
    // Removes the set from whichever file holds it; false when none does.
    bool retira(const QString& nome);
    static QString validaNome(const QString& nome);

    QString m_usuario;
    QString m_pasta;
};
