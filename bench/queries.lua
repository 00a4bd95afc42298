-- The eleven queries, each in SPARQL and in SQL with the same order of joins, which CROSS JOIN
-- makes SQLite keep. In the SQL, `:name` is the id of that term of the vocabulary.
--
-- A query with `students` is run for so many: `?1` is the student's IRI.
return {
  {
    name = "1,000 point queries",
    students = 1000,
    sparql = "SELECT ?p ?o { <?1> ?p ?o }",
    sql = [[SELECT p.value, o.value FROM triple t
            CROSS JOIN term p ON p.id = t.p CROSS JOIN term o ON o.id = t.o
            WHERE t.s = (SELECT id FROM term WHERE value = ?1)]],
  },
  {
    name = "star",
    sparql = [[SELECT ?name ?email ?age
               { ?s :advisor ?advisor ; :name ?name ; :email ?email ; :age ?age }]],
    sql = [[SELECT name.value, email.value, age.value FROM triple a
            CROSS JOIN triple n ON n.s = a.s AND n.p = :name
            CROSS JOIN triple e ON e.s = a.s AND e.p = :email
            CROSS JOIN triple g ON g.s = a.s AND g.p = :age
            CROSS JOIN term name ON name.id = n.o CROSS JOIN term email ON email.id = e.o
            CROSS JOIN term age ON age.id = g.o
            WHERE a.p = :advisor]],
  },
  {
    name = "chain",
    sparql = [[SELECT ?professor ?title
               { ?office :faculty :botany . ?professor :worksFor ?office .
                 ?paper :author ?professor . ?paper :title ?title }]],
    sql = [[SELECT professor.value, title.value FROM triple f
            CROSS JOIN triple w ON w.p = :worksFor AND w.o = f.s
            CROSS JOIN triple a ON a.p = :author AND a.o = w.s
            CROSS JOIN triple t ON t.s = a.s AND t.p = :title
            CROSS JOIN term professor ON professor.id = w.s CROSS JOIN term title ON title.id = t.o
            WHERE f.p = :faculty AND f.o = :botany]],
  },
  {
    name = "triangle",
    sparql = [[SELECT ?student ?professor ?course
               { ?student :advisor ?professor . ?professor :teaches ?course .
                 ?student :takes ?course }]],
    sql = [[SELECT student.value, professor.value, course.value FROM triple a
            CROSS JOIN triple t ON t.s = a.o AND t.p = :teaches
            CROSS JOIN triple k ON k.s = a.s AND k.p = :takes AND k.o = t.o
            CROSS JOIN term student ON student.id = a.s
            CROSS JOIN term professor ON professor.id = a.o
            CROSS JOIN term course ON course.id = t.o
            WHERE a.p = :advisor]],
  },
  {
    name = "OPTIONAL",
    sparql = [[SELECT ?professor ?paper
               { ?professor :worksFor ?office OPTIONAL { ?paper :author ?professor } }]],
    sql = [[SELECT professor.value, paper.value FROM triple w
            CROSS JOIN term professor ON professor.id = w.s
            LEFT JOIN triple a ON a.p = :author AND a.o = w.s
            LEFT JOIN term paper ON paper.id = a.s
            WHERE w.p = :worksFor]],
  },
  {
    name = "UNION",
    sparql = "SELECT ?x ?y { { ?x :worksFor ?y } UNION { ?x :teaches ?y } }",
    sql = [[SELECT x.value, y.value FROM triple t
            CROSS JOIN term x ON x.id = t.s CROSS JOIN term y ON y.id = t.o WHERE t.p = :worksFor
            UNION ALL
            SELECT x.value, y.value FROM triple t
            CROSS JOIN term x ON x.id = t.s CROSS JOIN term y ON y.id = t.o WHERE t.p = :teaches]],
  },
  {
    name = "numeric FILTER",
    sparql = "SELECT ?person ?age { ?person :age ?age FILTER (?age > 40) }",
    sql = [[SELECT person.value, age.value FROM triple t
            CROSS JOIN term age ON age.id = t.o CROSS JOIN term person ON person.id = t.s
            WHERE t.p = :age AND age.value > 40]],
  },
  {
    name = "regex",
    sparql = [[SELECT ?person ?name { ?person :name ?name FILTER regex(?name, "^M.*(son|vik)$") }]],
    sql = [[SELECT person.value, name.value FROM triple t
            CROSS JOIN term name ON name.id = t.o CROSS JOIN term person ON person.id = t.s
            WHERE t.p = :name AND name.value REGEXP '^M.*(son|vik)$']],
  },
  {
    name = "DISTINCT",
    sparql = "SELECT DISTINCT ?course { ?student :takes ?course }",
    sql = [[SELECT course.value FROM (SELECT DISTINCT o FROM triple WHERE p = :takes) t
            CROSS JOIN term course ON course.id = t.o]],
  },
  {
    name = "ORDER BY with LIMIT",
    sparql = "SELECT ?person ?name { ?person :name ?name } ORDER BY ?name LIMIT 100",
    sql = [[SELECT person.value, first.name
            FROM (SELECT t.s, name.value AS name FROM triple t
                  CROSS JOIN term name ON name.id = t.o
                  WHERE t.p = :name ORDER BY name.value LIMIT 100) first
            CROSS JOIN term person ON person.id = first.s]],
  },
  {
    name = "a 260,000-row result",
    sparql = "SELECT ?student ?course { ?student :takes ?course }",
    sql = [[SELECT student.value, course.value FROM triple t
            CROSS JOIN term student ON student.id = t.s CROSS JOIN term course ON course.id = t.o
            WHERE t.p = :takes]],
  },
}
