#pragma once

#include <QString>

struct sqlite3;

namespace server {

class Session;

// The online accounting's inconsistency records:
// "KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"() copies the inconsistencies the
// accounting left pending (KORVA_FIS.INCONSISTENCIA_PENDENTE) into
// KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO, which the listing reads;
// "KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"() discards the pending ones (the
// caller then deletes the recorded rows).
void registerAccountingRoutines(Session& session);

// The message of a failed online accounting; the marker CTB_ONLINE tells the module.
QString accountingFailureMessage();

// Makes the routine raise the accounting failure from now on in this session and leaves three
// pending inconsistencies (one with a description longer than 250 characters) for the current
// company, dated by the server clock.
void simulateAccountingFailure(Session& session, const QString& routine);

} // namespace server
