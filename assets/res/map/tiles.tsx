<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="tiles" tilewidth="128" tileheight="128" tilecount="104" columns="8">
 <image source="tiles.png" width="1024" height="1664"/>
 <tile id="2">
  <properties>
   <property name="type" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="3">
  <properties>
   <property name="type" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="4">
  <properties>
   <property name="type" type="int" value="5"/>
  </properties>
 </tile>
 <tile id="5">
  <properties>
   <property name="type" type="int" value="4"/>
  </properties>
 </tile>
 <tile id="6">
  <properties>
   <property name="type" type="int" value="-1"/>
  </properties>
 </tile>
 <tile id="7">
  <properties>
   <property name="type" type="int" value="10"/>
  </properties>
 </tile>
 <tile id="8">
  <properties>
   <property name="type" type="int" value="11"/>
  </properties>
 </tile>
 <tile id="9">
  <properties>
   <property name="type" type="int" value="12"/>
  </properties>
 </tile>
 <tile id="10">
  <properties>
   <property name="type" type="int" value="13"/>
  </properties>
 </tile>
 <tile id="11">
  <properties>
   <property name="type" type="int" value="4"/>
  </properties>
 </tile>
</tileset>
