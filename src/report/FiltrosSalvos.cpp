#include "FiltrosSalvos.h"

#include "platform/error/UserError.h"
#include "platform/file/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <algorithm>

using platform::UserError;

namespace {

// A database user's name as a file name: letters, digits and '_' as they are, anything else by
// its code, so that no name reaches outside the folder.
QString nomeDeArquivo(const QString& usuario) {
    QString nome;
    for (const QChar c : usuario) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
            c == u'_')
            nome.append(c);
        else
            nome.append(QStringLiteral("%%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
    }
    return nome;
}

bool mesmoNome(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

FiltrosSalvos::FiltrosSalvos(const QString& usuario, const QString& pasta)
    : m_usuario(usuario.trimmed()), m_pasta(pasta.isEmpty() ? pastaPadrao() : pasta) {}

QString FiltrosSalvos::pastaPadrao() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/korva-consumo/filtros-salvos");
}

QString FiltrosSalvos::arquivo(bool compartilhado) const {
    return m_pasta + (compartilhado
                          ? QStringLiteral("/compartilhados.json")
                          : QStringLiteral("/usuario-%1.json").arg(nomeDeArquivo(m_usuario)));
}

QList<FiltroSalvo> FiltrosSalvos::le(bool compartilhado) const {
    const QString nome = arquivo(compartilhado);
    QFile file(nome);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("Não foi possível ler os filtros salvos em \"%1\": %2.")
                            .arg(nome, file.errorString()));
    QJsonParseError erro{};
    const QJsonDocument documento = QJsonDocument::fromJson(file.readAll(), &erro);
    if (erro.error != QJsonParseError::NoError || !documento.isObject())
        throw UserError(QStringLiteral("O arquivo de filtros salvos \"%1\" está danificado e não "
                                       "foi alterado.")
                            .arg(nome));
    const int versao = documento.object().value(QLatin1String("versao")).toInt();
    if (versao > kVersao)
        throw UserError(QStringLiteral("Os filtros salvos em \"%1\" foram gravados por uma versão "
                                       "mais nova do módulo (formato %2) e não podem ser lidos "
                                       "nem alterados por esta versão.")
                            .arg(nome)
                            .arg(versao));
    QList<FiltroSalvo> filtros;
    for (const QJsonValue& item : documento.object().value(QLatin1String("filtros")).toArray()) {
        FiltroSalvo filtro = FiltroSalvo::deJson(item.toObject());
        filtro.compartilhado = compartilhado;
        filtros.append(filtro);
    }
    return filtros;
}

void FiltrosSalvos::grava(bool compartilhado, const QList<FiltroSalvo>& filtros) const {
    QJsonArray itens;
    for (const FiltroSalvo& filtro : filtros)
        itens.append(filtro.paraJson());
    // A file of plain sets stays readable by the modules that know only the first format.
    const bool formato2 = std::any_of(filtros.begin(), filtros.end(),
                                      [](const FiltroSalvo& f) { return f.precisaFormato2(); });
    const QJsonObject documento{{QStringLiteral("versao"), formato2 ? kVersao : 1},
                                {QStringLiteral("filtros"), itens}};
    if (!QDir().mkpath(m_pasta))
        throw UserError(QStringLiteral("Não foi possível criar a pasta dos filtros salvos \"%1\".")
                            .arg(m_pasta));
    platform::file::WholeFile file(arquivo(compartilhado));
    file.device().write(QJsonDocument(documento).toJson());
    file.commit();
}

QList<FiltroSalvo> FiltrosSalvos::lista() const {
    QList<FiltroSalvo> todos = le(false) + le(true);
    std::sort(todos.begin(), todos.end(), [](const FiltroSalvo& a, const FiltroSalvo& b) {
        return a.nome.localeAwareCompare(b.nome) < 0;
    });
    return todos;
}

bool FiltrosSalvos::existe(const QString& nome) const {
    const QList<FiltroSalvo> todos = lista();
    return std::any_of(todos.begin(), todos.end(),
                       [&nome](const FiltroSalvo& f) { return mesmoNome(f.nome, nome); });
}

FiltroSalvo FiltrosSalvos::filtro(const QString& nome) const {
    for (const FiltroSalvo& f : lista())
        if (mesmoNome(f.nome, nome))
            return f;
    throw UserError(QStringLiteral("Não há filtro salvo com o nome \"%1\".").arg(nome));
}

QString FiltrosSalvos::validaNome(const QString& nome) {
    const QString limpo = nome.trimmed();
    if (limpo.isEmpty())
        throw UserError(QStringLiteral("Informe o nome do filtro salvo."));
    if (limpo.size() > 80)
        throw UserError(QStringLiteral("O nome do filtro salvo tem mais de 80 caracteres."));
    return limpo;
}

void FiltrosSalvos::salva(const FiltroSalvo& filtro, bool substitui) {
    FiltroSalvo novo = filtro;
    novo.nome = validaNome(filtro.nome);
    // Both files are read first: a file that cannot be read is not written over.
    QList<FiltroSalvo> destino = le(novo.compartilhado);
    le(!novo.compartilhado);
    if (existe(novo.nome)) {
        if (!substitui)
            throw UserError(
                QStringLiteral("Já existe um filtro salvo com o nome \"%1\".").arg(novo.nome));
        retira(novo.nome);
        destino = le(novo.compartilhado);
    }
    destino.append(novo);
    grava(novo.compartilhado, destino);
}

bool FiltrosSalvos::retira(const QString& nome) {
    for (const bool compartilhado : {false, true}) {
        QList<FiltroSalvo> filtros = le(compartilhado);
        const auto fim =
            std::remove_if(filtros.begin(), filtros.end(),
                           [&nome](const FiltroSalvo& f) { return mesmoNome(f.nome, nome); });
        if (fim == filtros.end())
            continue;
        filtros.erase(fim, filtros.end());
        grava(compartilhado, filtros);
        return true;
    }
    return false;
}

void FiltrosSalvos::renomeia(const QString& nome, const QString& novoNome) {
    FiltroSalvo filtro = this->filtro(nome);
    const QString limpo = validaNome(novoNome);
    if (!mesmoNome(limpo, nome) && existe(limpo))
        throw UserError(QStringLiteral("Já existe um filtro salvo com o nome \"%1\".").arg(limpo));
    QList<FiltroSalvo> filtros = le(filtro.compartilhado);
    for (FiltroSalvo& f : filtros)
        if (mesmoNome(f.nome, nome))
            f.nome = limpo;
    grava(filtro.compartilhado, filtros);
}

void FiltrosSalvos::exclui(const QString& nome) {
    if (!retira(nome))
        throw UserError(QStringLiteral("Não há filtro salvo com o nome \"%1\".").arg(nome));
}
