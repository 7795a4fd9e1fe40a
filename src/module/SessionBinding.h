#pragma once

#include <QString>

// The host's session parameters as NAME=VALUE lines ended by CR LF; the rows read are deleted.
QString LeParametrosSessao();

// Binds "Data_Base" to the host's connection handle and takes over its session parameters.
void BindToHostSession(void* handle);
