-- The benchmark's data: departments with their professors, courses, students and papers. Every
-- department has 2,500 triples, and no triple occurs twice.
local random = require "random"

local university = {base = "http://data.campus.example.edu/", vocabulary = "http://example.edu/terms/campus#"}

local TRIPLES_PER_DEPARTMENT = 2500
local PROFESSORS, COURSES, STUDENTS, PAPERS = 20, 40, 200, 97
local TYPE = "<http://www.w3.org/1999/02/22-rdf-syntax-ns#type>"

local function words(text)
  local list = {}
  for word in text:gmatch("%S+") do list[#list + 1] = word end
  return list
end

local GIVEN_NAMES = words [[Ada Amir Anna Bo Carla Chen Dara Emil Farah Hugo Ines Ivan Jun Kofi Lena
  Luis Mara Marek Mina Noor Olga Omar Pia Raj Rosa Sami Tara Uwe Vera Wen Yara Zoe]]
local SYLLABLES = words "al ber can dor el fen gar hol is jor kel lin mor nes ol per ran son tal vik"
local TOPICS = words [[algebra botany climate databases ethics folklore geometry hydrology inference
  juries kinetics logic markets networks optics poetry quarks rivers syntax trade]]

function university.departments(triples) return math.ceil(triples / TRIPLES_PER_DEPARTMENT) end

function university.iri(department, kind, number)
  return ("%sdepartment%d/%s%d"):format(university.base, department, kind, number)
end

-- The IRIs of so many students, drawn at random.
function university.someStudents(triples, count, seed)
  local draw, students = random(seed), {}
  for i = 1, count do
    students[i] = university.iri(draw(university.departments(triples)), "student", draw(STUDENTS))
  end
  return students
end

local function term(name) return "<" .. university.vocabulary .. name .. ">" end
local function text(value) return '"' .. value .. '"' end
local function integer(value) return text(value) .. "^^<http://www.w3.org/2001/XMLSchema#integer>" end

local function writeDepartment(file, department, departments, draw)
  local subject
  local function pick(list) return list[draw(#list)] end
  local function node(kind, number, owner)
    return "<" .. university.iri(owner or department, kind, number) .. ">"
  end
  local function add(property, object) assert(file:write(subject, " ", term(property), " ", object, " .\n")) end
  local function start(class, kind, number)
    subject = node(kind, number)
    assert(file:write(subject, " ", TYPE, " ", term(class), " .\n"))
  end
  local function startPerson(class, kind, number, age)
    start(class, kind, number)
    local family = (pick(SYLLABLES) .. pick(SYLLABLES) .. pick(SYLLABLES)):gsub("^.", string.upper)
    add("name", text(pick(GIVEN_NAMES) .. " " .. family))
    add("email", text(("%s%d@department%d.example.edu"):format(kind, number, department)))
    add("age", integer(age))
  end

  start("Department", "office", 1)
  add("label", text(("Department %d for %s"):format(department, pick(TOPICS))))
  -- The chain query starts from botany, which the first department has at any size.
  local faculty = pick(TOPICS)
  add("faculty", term(department == 1 and "botany" or faculty))
  add("head", node("professor", draw(PROFESSORS)))
  add("founded", integer(1800 + draw(200)))

  for number = 1, PROFESSORS do
    startPerson("Professor", "professor", number, 29 + draw(40))
    add("worksFor", node("office", 1))
    add("teaches", node("course", number))
    add("teaches", node("course", PROFESSORS + number))
  end

  for number = 1, COURSES do
    start("Course", "course", number)
    add("label", text(("Course %d.%d in %s"):format(department, number, pick(TOPICS))))
    add("credits", integer(draw(10)))
  end

  for number = 1, STUDENTS do
    startPerson("Student", "student", number, 17 + draw(15))
    add("memberOf", node("office", 1))
    -- One course from each quarter of the list; the last quarter is taught in any department.
    for quarter = 0, 2 do add("takes", node("course", quarter * COURSES / 4 + draw(COURSES / 4))) end
    if number % 4 == 0 then
      add("takes", node("course", 3 * COURSES / 4 + draw(COURSES / 4), draw(departments)))
    end
    if number % 2 == 0 then add("advisor", node("professor", draw(PROFESSORS))) end
  end

  for number = 1, PAPERS do
    start("Paper", "paper", number)
    add("title", text(("On %s, %s and %s, part %d"):format(pick(TOPICS), pick(TOPICS), pick(TOPICS), draw(99))))
    add("year", integer(1980 + draw(45)))
    add("author", node("professor", draw(PROFESSORS)))
    add("author", node("student", draw(STUDENTS), draw(departments)))
  end
end

-- Writes at least so many triples as N-Triples, and returns how many.
function university.write(path, triples)
  local file, draw, departments = assert(io.open(path, "wb")), random(1), university.departments(triples)
  for department = 1, departments do writeDepartment(file, department, departments, draw) end
  assert(file:close())
  return departments * TRIPLES_PER_DEPARTMENT
end

return university
