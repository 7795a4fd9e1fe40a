#pragma once

#include "RunFixture.h"

// A data set small enough to work out by hand, in March 2025 (10/03 to 20/03, day numbers 45726
// to 45736), beside RunFixture's February movements, which it leaves outside its period.
//
// Families 1 Ferragens, 3 Serviços, 4 Tintas. Materials (home warehouse 1 Central, company 1):
// 101 Parafuso UN (M), 102 Arame KG (M), 103 Tinta LT (kind P: neither material nor service),
// 201 Manutenção SV (S). Cost objects 1 Fábrica with child 2 Linha 1, 3 Oficina without
// children, all the user's; 4 Diretoria, child of 1, belongs to another user.
// Last receiving prices as of 20/03: 101 2,50 (N16, 20/03 06:00), 102 3,00 (N13), 103 5,00
// (N14), 201 100,00 (N15).
//
//   movement                                           obj fam mat  qty   avg cost  last purchase
//   R1  requisition REQ-11, ledger entry 2,00 (11/03)    2   1  101   4      8,00     10,00
//   R2  requisition REQ-12, no ledger, 1,50, 20/03 23:59:51 1 1  101  10     15,00     25,00
//   RP1 product RP-11 in Kg: weight 2,5 (9 typed), 4,00  3   1  102   2,5   10,00      7,50
//   RP2 product RP-12 in UN: 2 (weight 7), 1,50          3   1  101   2      3,00      5,00
//   D1  return, ledger entry DEV-12 2,00 (13/03)         2   1  101  -1     -2,00     -2,50
//   A1  applied, warehouse 1 (home), note 5001, 16/03    1   1  101   3      7,50      7,50
//   A2  applied, warehouse 3 (not home), 5002, 15/03     2   4  103   5     25,00     25,00
//   A3  applied, warehouse 3 (not home), 5003, 18/03     1   1  102   2      6,00      6,00
//   A4  applied, warehouse 1 (home), 5004, 17/03         3   4  103   1      5,00      5,00
//   S1  service applied, warehouse 1, 5005, 16/03        2   3  201   1    100,00    100,00
//
// Direct applications are always valued at the last receiving price (A1 at 2,50, not its own
// 2,20). Left out: R3 at 23:59:52 of the last day, R6 before the first, R4 a transfer, R5 on
// cost object 4, A5 (note 5006 on the last day at 06:00: a note has no day extension).
//
// Which statement takes which direct application: the family-first summaries take A1 to A4 and
// S1 (services anchored on the material's warehouse, other kinds on the receiving item's); the
// cost-object-first summaries anchor both on the material's warehouse, so A2 and A3 (received
// elsewhere) drop out; the analytic listings take kinds M and S only, so A2 and A4 (kind P) drop
// out, and the cost-object-first one, anchored on the material's warehouse, drops A3 as well.
class FigurasAMaoFixture : public RunFixture {
protected:
    void SetUp() override;

    // Chooses the layout's options: opcao 0 family first, 1 cost object first.
    void escolhe(int opcao, bool segundo, bool materiais, bool detalhe, int valor = 0);
    // The report's body (between the header's last caption and the footer), every page, with
    // the lines of each run of detail lines sorted: the statements order a key's lines by the
    // key alone, so lines of one key that differ in their entry date come in any order.
    QStringList corpo();
};
