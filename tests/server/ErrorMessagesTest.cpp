/*
 * Pins the readable text that stands in for raw database errors, in two ways. A table of raw and
 * expected texts goes straight through ErrorMessages::readable, with no server involved. A second
 * test calls an SQL routine on an in-memory server and expects the same kind of result, so the
 * translation is also reachable from statements.
 */
#include "server/ErrorMessages.h"

#include "ServerFixture.h"

using server::ErrorMessages;

TEST(ErrorMessages, CommonServerErrorsReadInPortuguese) {
    // Each pair is a server text and the exact sentence expected for it, so changing a single word
    // of a translation fails its row here.
    const struct {
        const char* raw;
        const char* readable;
    } cases[] = {
        {"ORA-00001: restrição exclusiva (KORVA_MAT.PK_MATERIAL) violada",
         "Registro já cadastrado: a informação não pode ser repetida."},
        {"ORA-02292: restrição de integridade (KORVA_MAT.FK_ITEM) violada - registro filho "
         "localizado",
         "O registro não pode ser excluído, pois possui movimentações ou cadastros "
         "relacionados."},
        {"ORA-00942: a tabela ou view não existe", "Tabela ou visão inexistente, ou sem "
                                                   "permissão de acesso."},
        {"ORA-01979: senha ausente ou inválida para a atribuição 'KORVA_USER'",
         "Senha do perfil de acesso ausente ou inválida. Procure o administrador do sistema."},
        {"ORA-01722: número inválido", "Número inválido."},
        // The stack line comes first; the cause is the next code.
        {"ORA-06512: em \"KORVA.PKG_X\", line 4\nORA-01476: o divisor é igual a zero",
         "Divisão por zero."},
        // Application errors carry their own wording.
        {"ORA-20010: Período de estoque fechado para a empresa 3.\nORA-06512: em line 12",
         "Período de estoque fechado para a empresa 3."},
        // What the test server's SQLite says reads like the Oracle code it stands for.
        {"no such table: KORVA_MAT.MATERIAIS", "Tabela ou visão inexistente, ou sem permissão "
                                               "de acesso."},
        {"UNIQUE constraint failed: FAMILIA.CODIGO_FAMILIA",
         "Registro já cadastrado: a informação não pode ser repetida."},
        // Unknown codes keep the code and the server's text; anything else passes unchanged.
        {"ORA-04031: não é possível alocar memória", "Erro no banco de dados (ORA-04031): não "
                                                     "é possível alocar memória"},
        {"Falha de rede imprevista", "Falha de rede imprevista"},
        {"", ""},
    };
    // Both sides are decoded from UTF-8 because the literals hold accented letters. The raw text
    // is streamed so that a failing row can be told from the others.
    for (const auto& c : cases)
        EXPECT_EQ(ErrorMessages::readable(QString::fromUtf8(c.raw)), QString::fromUtf8(c.readable))
            << c.raw;
}

using ErrorRoutine = ServerFixture;

TEST_F(ErrorRoutine, MensagemErroIsCallableFromSql) {
    // The double quotes make SQLite take the dotted name as one function name. SQLite ignores case
    // in function names, so this spelling and the capitals below reach the same routine.
    EXPECT_EQ(scalar("SELECT \"korva.pkg_erro.mensagem_erro\"('ORA-01400: não é possível "
                     "inserir NULL')")
                  .toString(),
              "Campo obrigatório não informado.");
    // NULL in gives NULL out, which scalar reports as an invalid QVariant.
    EXPECT_FALSE(scalar("SELECT \"KORVA.PKG_ERRO.MENSAGEM_ERRO\"(NULL)").isValid());
}
