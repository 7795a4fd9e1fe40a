#pragma once

#include <QString>
#include <QVariantMap>

namespace platform::report {
class Report;
}

// What a line of a summary layout stands for: the family, cost object and material it shows,
// each as its code and name (CODIGO_FAMILIA and NOME_FAMILIA, CODIGO_OBJETO_CUSTO and
// NOME_OBJETO_CUSTO, CODIGO_MATERIAL and NOME_MATERIAL; codes as whole numbers, a name may be
// missing). A detail line has the keys its row shows; a group's header and total the keys of
// that group and of the groups around it. The listing of the movements behind a line reads them.
class ChavesLinha {
public:
    static const char* const familia;
    static const char* const nomeFamilia;
    static const char* const objetoCusto;
    static const char* const nomeObjetoCusto;
    static const char* const material;
    static const char* const nomeMaterial;

    // Marks the detail band and the group bands of a summary layout with the keys of each line
    // they print (Band::link).
    static void marca(platform::report::Report& resumo);
    // What the keys stand for, in the order the summary shows them: "Família 4 - Peças e
    // manutenção, Objeto de custo 12 - Oficina".
    static QString descreve(const QVariantMap& chaves, bool familiaPrimeiro);
    // The keys of a first-level group (a family, or a cost object) given by its code and name,
    // as a bar of the summary's chart shows it; empty when the code is not a whole number.
    static QVariantMap primeiroNivel(bool familiaPrimeiro, const QString& codigo,
                                     const QString& nome);
    // "(4) - Peças e manutenção", as the report's header shows a filter; empty without the key.
    static QString legenda(const QVariantMap& chaves, const char* codigo, const char* nome);
};
