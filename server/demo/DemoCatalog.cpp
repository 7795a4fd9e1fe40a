#include "DemoContext.h"
#include "DemoInsert.h"

#include <QString>
#include <cmath>

namespace server {

namespace {

struct Company {
    std::int64_t code;
    const char* name;
    const char* city;
    bool logo;
};

// Companies 4 and 5 are not granted to DEMO.
const Company kCompanies[] = {
    {1, "Korva Alimentos Ltda", "Recife", true},
    {2, "Korva Distribuidora S.A.", "Caruaru", true},
    {3, "Agropecuária Vale Verde Ltda", "Petrolina", false},
    {4, "Transportadora Rio Claro Ltda", "Rio Claro", true},
    {5, "Metalúrgica São Bento S.A.", "São Bento do Sul", true},
};

struct Grant {
    const char* user;
    int company;
};

const Grant kGrants[] = {{"DEMO", 1}, {"DEMO", 2}, {"DEMO", 3}, {"ANA", 1},    {"ANA", 2},
                         {"ANA", 3},  {"ANA", 4},  {"ANA", 5},  {"CARLOS", 4}, {"CARLOS", 5}};

struct Warehouse {
    int code;
    const char* name;
    int company; // 0: none
    int active;
};

const Warehouse kWarehouses[] = {
    {1, "Almoxarifado Central Recife", 1, 1},
    {2, "Almoxarifado de Manutenção Recife", 1, 1},
    {3, "Almoxarifado Caruaru", 2, 1},
    {4, "Depósito de Embalagens Caruaru", 2, 1},
    {5, "Almoxarifado Vale Verde", 3, 1},
    {6, "Almoxarifado Rio Claro", 4, 1},
    {7, "Almoxarifado São Bento", 5, 1},
    {8, "Almoxarifado em Implantação", 0, 1},
    {9, "Almoxarifado Desativado Boa Viagem", 1, 0},
};

struct Unit {
    const char* code;
    const char* description;
};

const Unit kUnits[] = {{"UN", "Unidade"}, {"KG", "Quilograma"}, {"CX", "Caixa"}, {"LT", "Litro"},
                       {"M", "Metro"},    {"PC", "Peça"},       {"H", "Hora"},   {"SV", "Serviço"}};

struct Family {
    int code;
    const char* name;
    std::vector<const char*> groups; // codes family * 10 + 1, + 2, ...
    std::vector<const char*> materials;
    std::vector<const char*> units;
    bool services;
};

const std::vector<Family>& families() {
    static const std::vector<Family> all = {
        {1,
         "Matérias-primas",
         {"Grãos e farinhas", "Açúcares e adoçantes", "Óleos e gorduras"},
         {"Farinha de trigo", "Açúcar cristal", "Fubá de milho", "Óleo de soja", "Gordura vegetal",
          "Sal refinado", "Fermento biológico", "Amido de milho"},
         {"KG"},
         false},
        {2,
         "Embalagens",
         {"Embalagens plásticas", "Embalagens de papelão"},
         {"Filme stretch", "Saco plástico", "Caixa de papelão ondulado", "Etiqueta adesiva",
          "Fita adesiva", "Bobina de papel kraft"},
         {"UN", "CX", "M", "PC"},
         false},
        {3,
         "Material de escritório",
         {"Papelaria", "Suprimentos de informática"},
         {"Papel sulfite A4", "Caneta esferográfica", "Toner de impressora", "Grampeador",
          "Pasta suspensa", "Mouse óptico"},
         {"UN", "CX", "PC"},
         false},
        {4,
         "Peças e manutenção",
         {"Rolamentos e correias", "Material elétrico", "Fixadores"},
         {"Rolamento 6205", "Correia em V", "Parafuso sextavado", "Disjuntor bipolar",
          "Cabo flexível", "Lâmpada LED", "Graxa de lítio", "Retentor"},
         {"UN", "PC", "M", "KG"},
         false},
        {5,
         "Equipamentos de proteção individual",
         {"Proteção individual"},
         {"Luva nitrílica", "Óculos de proteção", "Protetor auricular", "Botina de segurança",
          "Capacete de segurança"},
         {"UN", "PC"},
         false},
        {6,
         "Combustíveis e lubrificantes",
         {"Combustíveis", "Lubrificantes"},
         {"Óleo diesel S10", "Gasolina comum", "Óleo lubrificante 15W40", "Gás GLP"},
         {"LT", "KG"},
         false},
        {7,
         "Limpeza e higiene",
         {"Produtos de limpeza"},
         {"Detergente neutro", "Álcool 70%", "Papel toalha", "Sabonete líquido", "Desinfetante"},
         {"LT", "UN", "CX"},
         false},
        {8,
         "Serviços",
         {"Serviços de manutenção", "Serviços gerais"},
         {"Manutenção de empilhadeira", "Calibração de balança", "Limpeza industrial",
          "Consultoria em segurança", "Frete de materiais", "Dedetização"},
         {"H", "SV"},
         true},
    };
    return all;
}

const char* const kVariants[] = {"",           " tipo 1",  " tipo 2",     " extra",
                                 " econômico", " premium", " industrial", " reforçado"};

struct CostObject {
    std::int64_t code;
    const char* description;
    std::int64_t parent; // 0: root
};

// Four levels under Produção (2 > 21 > 211 > 2111).
const CostObject kCostObjects[] = {
    {1, "Administração", 0},
    {11, "Diretoria", 1},
    {12, "Financeiro", 1},
    {121, "Contas a pagar", 12},
    {122, "Tesouraria", 12},
    {13, "Recursos humanos", 1},
    {131, "Departamento pessoal", 13},
    {132, "Segurança do trabalho", 13},
    {14, "Tecnologia da informação", 1},
    {2, "Produção", 0},
    {21, "Fábrica Recife", 2},
    {211, "Linha de moagem", 21},
    {2111, "Moinho 1", 211},
    {2112, "Moinho 2", 211},
    {212, "Linha de embalagem", 21},
    {213, "Manutenção industrial", 21},
    {2131, "Manutenção mecânica", 213},
    {2132, "Manutenção elétrica", 213},
    {22, "Fábrica Caruaru", 2},
    {221, "Produção de massas", 22},
    {222, "Controle de qualidade", 22},
    {23, "Almoxarifado central", 2},
    {3, "Comercial", 0},
    {31, "Vendas", 3},
    {311, "Vendas Nordeste", 31},
    {312, "Vendas Sudeste", 31},
    {32, "Marketing", 3},
    {33, "Logística", 3},
    {331, "Frota própria", 33},
    {332, "Expedição", 33},
    {4, "Projetos", 0},
    {41, "Projeto nova planta", 4},
    {42, "Projeto de sistemas", 4},
};

// DEMO is employee 1 and again employee 2 (readmitted); 2111 is linked to both.
struct Employee {
    std::int64_t code;
    const char* name;
    const char* username;
    std::int64_t company;
};

const Employee kEmployees[] = {
    {1, "Demonstração da Silva", "DEMO", 1}, {2, "Demonstração da Silva (readmissão)", "DEMO", 2},
    {3, "Ana Paula Ferreira", "ANA", 1},     {4, "Carlos Eduardo Lima", "CARLOS", 4},
    {5, "Joana Batista", nullptr, 2},
};

bool hasChildren(int code) {
    for (const CostObject& other : kCostObjects)
        if (other.parent == code)
            return true;
    return false;
}

int rootOf(int code) {
    while (code >= 10)
        code /= 10;
    return code;
}

void companies(DemoContext& context) {
    DemoInsert insert(context.db, "INSERT INTO KORVA_FIS.EMPRESA(CODIGO_EMPRESA, RAZAO_SOCIAL, "
                                  "NOME_FANTASIA, CNPJ, CIDADE, UF, LOGOTIPO) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const Company& company : kCompanies) {
        const QString cnpj = QStringLiteral("%1.%2.%3/0001-%4")
                                 .arg(10 + company.code * 7)
                                 .arg(100 + company.code * 111)
                                 .arg(200 + company.code * 37)
                                 .arg(10 + company.code * 13);
        std::optional<QByteArray> logo;
        if (company.logo)
            logo = demoLogo(company.code);
        insert(company.code, company.name, QString::fromUtf8(company.name).section(' ', 0, 1), cnpj,
               company.city,
               company.code == 5   ? "SC"
               : company.code == 4 ? "SP"
                                   : "PE",
               logo);
    }
    DemoInsert grant(context.db, "INSERT INTO KORVA.USUARIO_EMPRESA VALUES (?, ?)");
    for (const Grant& row : kGrants)
        grant(row.user, row.company);
}

void warehouses(DemoContext& context) {
    DemoInsert insert(context.db, "INSERT INTO KORVA_MAT.ALMOXARIFADO(CODIGO_ALMOXARIFADO, NOME, "
                                  "CODIGO_EMPRESA, ATIVO) VALUES (?, ?, ?, ?)");
    for (const Warehouse& warehouse : kWarehouses) {
        insert(warehouse.code, warehouse.name,
               warehouse.company ? std::optional<int>(warehouse.company) : std::nullopt,
               warehouse.active);
        if (warehouse.active)
            context.warehouses.push_back({warehouse.code, warehouse.company});
    }
}

void unitsAndFamilies(DemoContext& context) {
    DemoInsert unit(context.db, "INSERT INTO KORVA_MAT.UNIDADE_MEDIDA VALUES (?, ?)");
    for (const Unit& row : kUnits)
        unit(row.code, row.description);
    DemoInsert family(context.db, "INSERT INTO KORVA_MAT.FAMILIA VALUES (?, ?)");
    DemoInsert group(context.db, "INSERT INTO KORVA_MAT.GRUPO VALUES (?, ?, ?)");
    for (const Family& row : families()) {
        family(row.code, row.name);
        for (std::size_t i = 0; i < row.groups.size(); ++i)
            group(row.code, row.code * 10 + static_cast<int>(i) + 1, row.groups[i]);
    }
}

double roundTo(double value, int decimals) {
    const double factor = std::pow(10.0, decimals);
    return std::round(value * factor) / factor;
}

// Material codes follow their family (family * 1000 + n); the last one has no group.
void materials(DemoContext& context, std::int64_t scale) {
    const std::int64_t count = std::clamp<std::int64_t>(40 + scale / 200, 40, 5000);
    DemoInsert insert(context.db,
                      "INSERT INTO KORVA_MAT.MATERIAL(CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA,"
                      " CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_ALMOXARIFADO, TIPO_MATERIAL, ATIVO)"
                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    const auto& all = families();
    std::vector<int> perFamily(all.size() + 1, 0);
    for (std::int64_t i = 0; i < count; ++i) {
        const Family& family = all[static_cast<std::size_t>(i) % all.size()];
        const int n = perFamily[static_cast<std::size_t>(family.code)]++;
        const std::int64_t code = family.code * 10000 + n + 1;
        const char* base = family.materials[static_cast<std::size_t>(n) % family.materials.size()];
        const std::size_t round = static_cast<std::size_t>(n) / family.materials.size();
        QString name = QString::fromUtf8(base);
        if (round < std::size(kVariants))
            name += QString::fromUtf8(kVariants[round]);
        else
            name += QStringLiteral(" ref. %1").arg(code);
        const char* unit = family.units[static_cast<std::size_t>(n) % family.units.size()];
        const int group = family.code * 10 + 1 +
                          static_cast<int>(context.random.between(
                              0, static_cast<std::int64_t>(family.groups.size()) - 1));
        const int warehouse = context.random.between(1, 7);
        const bool noGroup = i == count - 1;
        insert(code, name, unit, family.code, noGroup ? std::optional<int>() : group, warehouse,
               family.services ? "S" : "M", n % 23 == 22 ? 0 : 1);
        const double price = roundTo(0.5 + context.random.unit() * context.random.unit() * 480, 2);
        context.materials.push_back({code, family.code, unit, warehouse, family.services, price});
        (family.services ? context.services : context.stockMaterials)
            .push_back(context.materials.size() - 1);
    }
    context.summary.materials = count;
}

void products(DemoContext& context) {
    DemoInsert insert(context.db, "INSERT INTO KORVA_VEN.PRODUTO VALUES (?, ?, ?)");
    std::int64_t sequence = 1;
    for (std::size_t index : context.stockMaterials) {
        const DemoMaterial& material = context.materials[index];
        if (material.family > 2 || sequence > 400)
            continue;
        insert(sequence, material.code,
               QStringLiteral("Produto acabado %1").arg(material.code).toStdString());
        context.products.push_back({sequence++, index});
    }
}

void costObjects(DemoContext& context) {
    DemoInsert insert(context.db,
                      "INSERT INTO KORVA_GER.OBJETO_CUSTO(CODIGO_OBJETO_CUSTO, DESCRICAO, "
                      "CLASSIFICACAO, CODIGO_OBJETO_CUSTO_PAI, ATIVO) VALUES (?, ?, ?, ?, 1)");
    DemoInsert employee(context.db, "INSERT INTO KORVA_RH.FUNCIONARIO VALUES (?, ?, ?, ?, ?)");
    DemoInsert link(context.db, "INSERT INTO KORVA_GER.OBJETO_CUSTO_FUNCIONARIO VALUES (?, ?)");
    for (const Employee& row : kEmployees)
        employee(row.code, row.name,
                 row.username ? std::optional<std::string>(row.username) : std::nullopt,
                 row.company, context.today - 400 - row.code * 30);
    for (const CostObject& row : kCostObjects) {
        insert(row.code, row.description, hasChildren(row.code) ? "S" : "A",
               row.parent ? std::optional<int>(row.parent) : std::nullopt);
        context.costObjects.push_back(row.code);
        // DEMO sees every cost object but the projects and two others.
        if (rootOf(row.code) != 4 && row.code != 14 && row.code != 32)
            link(row.code, 1);
        if (row.code == 2111)
            link(row.code, 2);
        link(row.code, rootOf(row.code) == 4 ? 4 : 3);
    }
}

void commitments(DemoContext& context, std::int64_t scale) {
    static const char* const purposes[] = {"Manutenção preventiva", "Reforma do refeitório",
                                           "Ampliação da linha de embalagem",
                                           "Campanha de segurança", "Renovação da frota"};
    DemoInsert insert(context.db, "INSERT INTO KORVA_GER.EMPENHO VALUES (?, ?, ?, ?, ?)");
    const std::int64_t count = 12 + scale / 2000;
    for (std::int64_t code = 1; code <= count; ++code) {
        const QString description =
            QStringLiteral("Empenho %1 - %2")
                .arg(code, 4, 10, QLatin1Char('0'))
                .arg(QString::fromUtf8(purposes[code % std::ssize(purposes)]));
        insert(code, description, static_cast<int>(1 + code % 3),
               context.today - context.random.between(0, 364),
               roundTo(1000 + context.random.unit() * 90000, 2));
        context.commitments.push_back(code);
    }
}

void reference(DemoContext& context) {
    DemoInsert type(context.db, "INSERT INTO KORVA_MAT.TIPO_MOVIMENTACAO VALUES (?, ?, ?)");
    type(1, "Requisição de material", "R");
    type(2, "Requisição de consumo interno", "R");
    type(3, "Transferência entre almoxarifados", "T");
    type(4, "Requisição de produtos", "R");
    type(5, "Baixa de produtos por venda", "V");
    DemoInsert category(context.db, "INSERT INTO KORVA_MAT.CATEGORIA_NOTA_ENTRADA VALUES (?, ?)");
    category(1, "Compra para estoque");
    category(2, "Compra para aplicação direta");
    category(3, "Serviços tomados");
    DemoInsert config(context.db, "INSERT INTO KORVA.CONFIG_KORVA(ID, PLANO_CONTAS_UNIFICADO, "
                                  "CONTABILIZACAO_ONLINE, CASAS_DECIMAIS_VALOR, VERSAO_BANCO) "
                                  "VALUES (1, 1, 'S', 2, '2024.3')");
    config();
    context.users = {"DEMO", "ANA", "CARLOS", "JOANA", "MARCOS"};
}

} // namespace

const DemoWarehouse& DemoContext::warehouseOfCompany(int company) {
    for (const DemoWarehouse& warehouse : warehouses)
        if (warehouse.company == company)
            return warehouse;
    return warehouses.front();
}

void generateCatalogue(DemoContext& context, std::int64_t scale) {
    companies(context);
    warehouses(context);
    unitsAndFamilies(context);
    reference(context);
    materials(context, scale);
    products(context);
    costObjects(context);
    commitments(context, scale);
}

} // namespace server
