#pragma once

namespace server {

class Session;

// Registers the session routines: "SYSDATE", "USER", "KORVA.SET_ROLE",
// "KORVA.PKG_KORVA.GET_EMPRESA", "KORVA.PKG_KORVA.SET_EMPRESA", "KORVA.SET_NLS_PARAMETERS",
// "KORVA.PERMISSAO_EMPRESA", "KORVA.SIMULA_FALHA" and the implicit conversions the staging
// table uses.
void registerSessionRoutines(Session& session);

} // namespace server
