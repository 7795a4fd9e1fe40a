#include "OracleDialect.h"

#include "EngineErrors.h"
#include "StatementTranslator.h"

namespace server {

namespace {
// Texts are few (the module's statements and the lookups' variants); the bound only guards
// against a caller that builds texts without end.
constexpr size_t kCacheLimit = 4096;
} // namespace

std::vector<std::string> OracleDialect::translate(const std::string& sql) const {
    const std::lock_guard lock(m_mutex);
    if (const auto found = m_cache.find(sql); found != m_cache.end())
        return found->second;
    dialect::Translation translation = dialect::translateStatement(sql);
    if (translation.cacheable) {
        if (m_cache.size() >= kCacheLimit)
            m_cache.clear();
        m_cache.emplace(sql, translation.steps);
    }
    return std::move(translation.steps);
}

std::string OracleDialect::serverError(const std::string& engineMessage, bool preparing) const {
    return dialect::oracleMessage(engineMessage, preparing);
}

} // namespace server
