/*
 * Answers a failed online accounting: the server records the inconsistencies, a modal listing
 * shows them, and the server's records are deleted. Recording and listing form one guarded step,
 * so a failed recording skips the listing; clearing is guarded on its own and runs either way.
 * Failures are collected as text rather than thrown, for the caller to show.
 */
#include "OnlineAccounting.h"

#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionRoute.h"
#include "platform/ui/ModalWindow.h"
#include "platform/ui/SilentAbort.h"

#include <QScopeGuard>

namespace errors {

namespace {
void execute(const QString& statement) {
    platform::db::Query query;
    query.addSql(statement);
    query.execSQL();
}

void recordInconsistencies() {
    // The pieces join without line breaks, so the leading spaces keep BEGIN apart from the call.
    execute(QStringLiteral("BEGIN") +
            QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") +
            QStringLiteral("END;"));
}

void clearInconsistencies() {
    execute(QStringLiteral("BEGIN") +
            QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
            QStringLiteral("  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;") +
            QStringLiteral("END;"));
}

void listInconsistencies(QWidget* owner) {
    auto* listing = new TF_ProcessarContabilizacaoInconsistencia(owner);
    // Set up before the query is reopened, so that a throwing open() still closes the query and
    // releases the window.
    const auto release = qScopeGuard([listing] {
        listing->Q_Inconsistencia->close();
        listing->deleteLater();
    });
    listing->Q_Inconsistencia->close();
    listing->Q_Inconsistencia->open();
    if (!listing->Q_Inconsistencia->isEmpty())
        platform::ui::showModal(listing);
}

// Runs a step and keeps the message of its failure; a silent cancellation is no failure.
template <typename Step> void attempt(Step&& step, QStringList& failures) {
    // A SilentAbort must be matched before the general handlers, which would report it as a
    // failure.
    try {
        step();
    } catch (const platform::ui::SilentAbort&) {
    } catch (const std::exception& failure) {
        failures << platform::ui::errorText(failure);
    } catch (...) {
        failures << QStringLiteral("Erro desconhecido.");
    }
}
} // namespace

bool isAccountingFailure(const QString& message) {
    return message.contains(QLatin1String("CTB_ONLINE"), Qt::CaseSensitive);
}

QStringList handleAccountingFailure(QWidget* owner) {
    // Holds at most two messages, one from each attempt.
    QStringList failures;
    attempt(
        [owner] {
            recordInconsistencies();
            listInconsistencies(owner);
        },
        failures);
    // Whatever happened above, the server's records of this failure go.
    attempt(clearInconsistencies, failures);
    return failures;
}

} // namespace errors
