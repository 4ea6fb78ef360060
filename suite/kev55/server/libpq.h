#pragma once

#include <libpq-fe.h>

#include <string>

namespace kev55 {

// The functions of libpq that the server engine calls, each under its own name. libpq is loaded
// the first time a store on a server is asked for, so that a program whose store is a file never
// loads it and the libraries it brings (TLS, Kerberos, LDAP), which would lengthen every start.
struct Libpq {
  decltype(&::PQconnectdbParams) PQconnectdbParams;
  decltype(&::PQstatus) PQstatus;
  decltype(&::PQerrorMessage) PQerrorMessage;
  decltype(&::PQfinish) PQfinish;
  decltype(&::PQconnectionNeedsPassword) PQconnectionNeedsPassword;
  decltype(&::PQconninfoParse) PQconninfoParse;
  decltype(&::PQconninfoFree) PQconninfoFree;
  decltype(&::PQfreemem) PQfreemem;
  decltype(&::PQexec) PQexec;
  decltype(&::PQsendQuery) PQsendQuery;
  decltype(&::PQsendQueryParams) PQsendQueryParams;
  decltype(&::PQsetnonblocking) PQsetnonblocking;
  decltype(&::PQflush) PQflush;
  decltype(&::PQsocket) PQsocket;
  decltype(&::PQconsumeInput) PQconsumeInput;
  decltype(&::PQisBusy) PQisBusy;
  decltype(&::PQgetResult) PQgetResult;
  decltype(&::PQunescapeBytea) PQunescapeBytea;
  decltype(&::PQtransactionStatus) PQtransactionStatus;
  decltype(&::PQresultStatus) PQresultStatus;
  decltype(&::PQresultErrorMessage) PQresultErrorMessage;
  decltype(&::PQresultErrorField) PQresultErrorField;
  decltype(&::PQclear) PQclear;
  decltype(&::PQntuples) PQntuples;
  decltype(&::PQgetisnull) PQgetisnull;
  decltype(&::PQftype) PQftype;
  decltype(&::PQgetvalue) PQgetvalue;
  decltype(&::PQgetlength) PQgetlength;
  decltype(&::PQcmdTuples) PQcmdTuples;
};

// libpq, loaded once for the process; null when it cannot be, and `why` says why.
const Libpq* LoadLibpq(std::string& why);

// The loaded libpq, for code that runs only once LoadLibpq has answered it (a connection or a
// result exists).
const Libpq& Pq();

}  // namespace kev55
